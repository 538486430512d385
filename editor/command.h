// A command: what one row of the command table says of a key binding.
#pragma once

#include <cstdint>
#include <span>

#include "base/keys.h"
#include "editor/editor.h"

namespace recpad {

using Handler = void (*)(Editor&);

// What a command changes: nothing on the page, the text of the cursor's row, the files, or only
// what the window shows and where the cursor stands.
enum class Changes : uint8_t { nothing, cursorRow, file, view };

// What a command does in a read-only session: run, be refused with the bell and READ ONLY, or
// end the program as Ctrl-K Q does (there is nothing to write).
enum class ReadOnly : uint8_t { runs, refused, quits };

// The help screen's two groups: the keys of the PC original and those recpad added.
enum class Group : uint8_t { original, extension };

struct Command {
    Key key;          // the key; for a pair, its prefix
    Key second;       // a pair's second key, a capital letter; none for a single key
    Key alias;        // a control key that stands in for the key, or none
    Handler handler;  // none for a prefix: the dispatcher reads the second key
    Changes changes;
    ReadOnly readOnly;
    const char* undoKind;  // what undo calls the change ("Del"); none: undo keeps nothing
    bool literal;          // right after Ctrl-P the key is typed as its bytes instead
    Group group;
    const char* help;  // one line, at most helpWidth characters
};

inline constexpr int helpWidth = 21;

// The row of a single key (or of the control key standing in for it) in a table, or none.
inline const Command* findIn(std::span<const Command> table, Key key) {
    for (const Command& c : table)
        if (c.second.empty() && (c.key == key || c.alias == key)) return &c;
    return nullptr;
}

// The row of a pair: a prefix and its second key.
inline const Command* findPairIn(std::span<const Command> table, Key prefix, Key second) {
    for (const Command& c : table)
        if (c.key == prefix && c.second == second && !second.empty()) return &c;
    return nullptr;
}

}  // namespace recpad
