// The answer to ? at the record-length prompt: the list of records/guess_lines.h in the
// dialogue's region.
#pragma once

#include "editor/editor.h"

namespace recpad {

// Reads the file of the dialogue and prints the list into the dialogue's region, where it
// scrolls as the candidate lists of C do.
void listLikelyLengths(Editor& ed);

}  // namespace recpad
