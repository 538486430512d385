// `recpad --guess FILE`: the list that ? shows at the record-length prompt, on standard output,
// without the editor or a terminal.
#pragma once

#include <string>

namespace recpad {

struct GuessCommand {
    std::string fileName;   // CP437, as the editor takes a typed name
    std::string fileShown;  // the name as messages show it
    int codePage = 0;       // the records are shown in it (code_pages.h); 0 is 437
};

// Prints the list and returns the exit status: 0 when it is printed, 1 when the file is missing
// or empty (nothing printed but the message), the error number of an error.
int runGuess(const GuessCommand& command);

}  // namespace recpad
