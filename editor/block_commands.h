// Ctrl-K and its commands: quit, finish, and the transfer without deleted records.
#pragma once

#include "editor/editor.h"

namespace recpad {

void blockCommand(Editor& ed);
[[noreturn]] void quitEditing(Editor& ed);
[[noreturn]] void finishEditing(Editor& ed);
void transferRecords(Editor& ed);

}  // namespace recpad
