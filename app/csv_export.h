// The records of a data file as CSV on standard output, without the editor: for a spreadsheet,
// a database load or csvkit's tools.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_work.h"
#include "app/options.h"
#include "records/layout.h"

namespace recpad {

struct CsvExport {
    std::string fileName;      // CP437, as the editor takes a typed name
    std::string fileShown;     // the name as messages show it
    int32_t recordLength = 0;  // 1-2048
    int codePage = 0;          // what the bytes are decoded through
    Layout layout;             // a column per field, and a header row; none: the record whole
    bool json = false;         // JSON Lines instead of CSV
    RecordRange range;         // --records: the records written, counted from 1
    // The end signal that has come since the last call, or 0; asked between blocks.
    int (*takeEndSignal)() = nullptr;
};

// Writes a row per record, deleted records and a partial record at the end left out. With a
// copybook, or as JSON, each value is decoded by its type; an invalid one is left empty (null)
// and counted on standard error at the end. Status 0 when done, 1 when the file is missing or
// empty or a value was invalid, the error number of an error (a read, or a write to standard
// output). An end signal, or a reader of standard output that went away
// (SIGPIPE), stops it between blocks; the caller then ends the process by that signal.
BatchOutcome runCsvExport(const CsvExport& job);

}  // namespace recpad
