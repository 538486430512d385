// The command table: every key binding of the editor, one row each.
#pragma once

#include <span>
#include <string>

#include "editor/command.h"

namespace recpad {

std::span<const Command> commandTable();
// The row of a single key (or of the control key standing in for it), or none.
const Command* findCommand(Key key);
// The row of a pair: a prefix and its second key.
const Command* findPair(Key prefix, Key second);

// Not bound to one key: a character typed into the record, and the key typed as its bytes
// after Ctrl-P. Each runs through the dispatcher as any row does.
const Command& typingCommand();
const Command& literalCommand();

// The table as text, one line a binding, for --list-keys.
std::string keyListText();

}  // namespace recpad
