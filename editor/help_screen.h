// F1: every key of the command table with its help, on a screen of its own.
#pragma once

#include <span>
#include <string>

#include "editor/command.h"

namespace recpad {

// The keys of a row as the manual names them: "Down, Ctrl-X", "Ctrl-K D".
std::string bindingName(const Command& c);
// The help screen, the PC original's keys on the left and recpad's own on the right, until a
// key is typed; then the screen as it was. The key is used up; nothing else changes.
void showHelp(Editor& ed, std::span<const Command> table);
// The same rows as text: a heading for each group, then a line per row.
std::string keyList(std::span<const Command> table);

}  // namespace recpad
