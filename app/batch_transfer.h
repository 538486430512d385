// The transfer without the editor or a terminal: the data file copied to a target without
// its deleted records, by the same copy as Ctrl-K T, for scripts and cron jobs.
#pragma once

#include <cstdint>
#include <string>

namespace recpad {

struct BatchTransfer {
    std::string fileName;    // CP437, as the editor takes a typed name
    std::string targetName;  // the same
    std::string fileShown;   // the names as messages show them
    std::string targetShown;
    int32_t recordLength = 0;  // 1-2048
    bool force = false;        // a target that is not empty is emptied, as Y to the question
};

// Runs the transfer and returns the exit status: 0 when it is done, 1 when the data file is
// missing or empty or the target is not empty (nothing written), the error number of an
// error. An end signal stops it between blocks, with whole records in the target, and ends
// the process by that signal.
int runBatchTransfer(const BatchTransfer& job);

}  // namespace recpad
