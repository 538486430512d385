// The editor start and the command loop: one turn per key.
#pragma once

#include "editor/editor.h"

namespace recpad {

void startEditor(Editor& ed);
void commandLoop(Editor& ed);
// Runs the key's command, as the command table says, with what every command shares: the
// read-only refusal, undo's record of the change, the prefixes and Ctrl-P.
void dispatchKey(Editor& ed, Key key);

}  // namespace recpad
