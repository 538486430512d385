// The records of a data file as CSV on standard output, without the editor: for a spreadsheet,
// a database load or csvkit's tools.
#pragma once

#include "app/batch_work.h"
#include "app/export_job.h"

namespace recpad {

// Writes a row per record, deleted records and a partial record at the end left out. With a
// copybook, or as JSON, each value is decoded by its type; an invalid one is left empty (null)
// and counted on standard error at the end. Status 0 when done, 1 when the file is missing or
// empty or a value was invalid, the error number of an error (a read, or a write to standard
// output). An end signal, or a reader of standard output that went away
// (SIGPIPE), stops it between blocks; the caller then ends the process by that signal.
BatchOutcome runCsvExport(const CsvExport& job);

}  // namespace recpad
