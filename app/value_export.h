// The export of values decoded by their types (a copybook's, or JSON): the records are read in
// chunks, decoded by a few threads at once and written in their order.
#pragma once

#include <cstdint>

#include "app/batch_work.h"
#include "app/export_job.h"
#include "files/record_file.h"

namespace recpad {

// Writes the rows of records range.first to range.last (both in the file), the header first;
// counts the invalid values in `invalid`.
BatchOutcome exportValues(const CsvExport& job, RecordFile& data, RecordRange range,
                          ProgressLine& progress, int64_t& invalid);

}  // namespace recpad
