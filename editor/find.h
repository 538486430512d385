// Ctrl-Q F and Ctrl-L: finding text or bytes in the page and the data file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

// The find dialogue on rows 22-24, then the search from the cursor.
void findText(Editor& ed);
// The last find again, from the cursor; the bell when there was none.
void findAgain(Editor& ed);

// The bell and the reason in the message field; nothing moves.
void refuseFind(Editor& ed, std::string_view why);
// A find or change text typed in the editor's code page (askInDialogue in the page) as the
// bytes to find: its own, or with hex those its digits spell; nothing, refused with the
// reason, for bad digits.
std::optional<std::string> textInPage(Editor& ed, std::string_view typed, bool hex);

}  // namespace recpad
