// What the dispatcher does for every command that has a handler, in one place: the read-only
// refusal, the end of a read-only session, and undo's record of an edit.
#pragma once

#include "editor/command.h"
#include "editor/editor.h"

namespace recpad {

// Runs the command's handler (it has one: a prefix is the dispatcher's to read) as its row
// says.
void runHandler(Editor& ed, const Command& command);

}  // namespace recpad
