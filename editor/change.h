// Ctrl-Q A: find and change, hit by hit with a question or all at once.
#pragma once

#include "editor/editor.h"

namespace recpad {

// The change dialogue on rows 22-24, then the change from the cursor (from record 1 with G).
void changeText(Editor& ed);
// Ctrl-L: the last change again, from the byte after the cursor, asking as it asked, when it
// came after the last find; else the last find again.
void findOrChangeAgain(Editor& ed);

}  // namespace recpad
