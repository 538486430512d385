// Ctrl-K and its commands: quit, finish, and the transfer without deleted records.
#pragma once

#include "editor/editor.h"

namespace recpad {

// The second key of a prefix (Ctrl-K, Ctrl-Q), in either case or with Ctrl: its letter in
// upper case, also left in lastKey. An extended key gives '@'.
char readSecondKey(Editor& ed);

void blockCommand(Editor& ed);
[[noreturn]] void quitEditing(Editor& ed);
// Writes the page and ends; refused while the data file's name leads elsewhere (Ctrl-K Q
// still ends, and the transfer can still copy what the open file holds).
void finishEditing(Editor& ed);
void transferRecords(Editor& ed);

}  // namespace recpad
