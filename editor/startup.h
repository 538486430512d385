// From the program's start to an open data file with an accepted record length.
#pragma once

#include <cstdint>

#include "editor/editor.h"

namespace recpad {

// noFile: the name leads to no file, or an empty one, any more; the name is asked again.
enum class OpenResult { edit, askAgain, noFile };

// recordLength holds the file's length during the dialogue, as far as it can; fileLength holds
// all of it, and is what the candidate lists divide.
void storeFileLength(EditorState& st, int64_t length);

ExtendedKeys buildExtendedKeys();
void selectFile(Editor& ed);
void chooseRecordLength(Editor& ed);
void listCandidateLengths(Editor& ed);
OpenResult openForEditing(Editor& ed);
OpenResult warnPartialRecord(Editor& ed);

// The whole program: banner, file-name dialogue, then length dialogue and editor in turn.
// Ends only by throwing ProgramEnd.
[[noreturn]] void runProgram(Editor& ed);

}  // namespace recpad
