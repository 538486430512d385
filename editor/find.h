// Ctrl-Q F and Ctrl-L: finding text or bytes in the page and the data file.
#pragma once

#include "editor/editor.h"

namespace recpad {

// The find dialogue on rows 22-24, then the search from the cursor.
void findText(Editor& ed);
// The last find again, from the cursor; the bell when there was none.
void findAgain(Editor& ed);

}  // namespace recpad
