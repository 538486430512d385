// --check: every value of every record of a file decoded by its copybook, and the invalid ones
// told by field, without the editor: for "does this file match its layout?" in a script.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_work.h"
#include "records/layout.h"

namespace recpad {

struct CheckJob {
    std::string fileName;      // CP437, as the editor takes a typed name
    std::string fileShown;     // the name as messages show it
    int32_t recordLength = 0;  // 1-2048
    int codePage = 0;          // zoned digits and signs are read in it
    Layout layout;             // a copybook's, with its record types
    // The end signal that has come since the last call, or 0; asked between blocks.
    int (*takeEndSignal)() = nullptr;
};

// Prints, on standard output, a line for each field that holds invalid values (their count,
// the first few record numbers, the first one's reason), then a summary line. Deleted records
// are left out. Status 0 when every value is valid, 1 when one is not or FILE is missing or
// empty, the error number of an error. An end signal stops it between blocks; the caller then
// ends the process by that signal.
BatchOutcome runCheck(const CheckJob& job);

}  // namespace recpad
