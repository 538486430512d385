// --change: every hit of a find changed in the data file, in place, without the editor, at
// the speed of the disk: for a code that must become another across a file of gigabytes.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_work.h"
#include "app/options.h"
#include "records/change.h"
#include "records/layout.h"

namespace recpad {

struct ChangeCommand {
    std::string fileName;      // CP437, as the editor takes a typed name
    std::string fileShown;     // the name as messages show it
    int32_t recordLength = 0;  // 1-2048
    ChangeRequest request;     // in the bytes of the code page of -c
    bool dryRun = false;       // count only: the file is opened for reading
    // The end signal that has come since the last call, or 0; asked between blocks.
    int (*takeEndSignal)() = nullptr;
};

// FIND=REPLACEMENT of --change, split at the first '=', with --hex, --any-case and --columns,
// into the request, in the code page given; the problem for a usage error, or empty.
std::string takeChangeRequest(const Options& options, const Layout& layout, int page,
                              ChangeRequest& request);

// Changes every hit, each changed record written in place whole, adjacent ones in one write;
// prints the counts on standard output. Status 0 when something was found, 1 when nothing was
// or FILE is missing or empty, the error number of an error (75 for a file that cannot be
// written). An end signal stops it between blocks of records, with what it reached said on
// standard error and the records changed so far changed; the caller then ends the process by
// that signal.
BatchOutcome runChangeCommand(const ChangeCommand& job);

}  // namespace recpad
