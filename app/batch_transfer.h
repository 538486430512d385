// The transfer without the editor or a terminal: the data file copied to a target without
// its deleted records, by the same copy as Ctrl-K T, for scripts and cron jobs.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_work.h"

namespace recpad {

struct BatchTransfer {
    std::string fileName;    // CP437, as the editor takes a typed name
    std::string targetName;  // the same
    std::string fileShown;   // the names as messages show them
    std::string targetShown;
    int32_t recordLength = 0;  // 1-2048
    bool force = false;        // a target that is not empty is emptied, as Y to the question
    // The end signal that has come since the last call, or 0; asked between blocks.
    int (*takeEndSignal)() = nullptr;
};

// Runs the transfer: status 0 when it is done, 1 when the data file is missing or empty or
// the target is not empty (nothing written), the error number of an error. An end signal
// stops it between blocks, with whole records in the target and no summary; the caller then
// ends the process by that signal.
BatchOutcome runBatchTransfer(const BatchTransfer& job);

}  // namespace recpad
