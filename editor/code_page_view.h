// Ctrl-Q C: the records read in the next code page.
#pragma once

#include "editor/editor.h"

namespace recpad {

void nextCodePage(Editor& ed);

}  // namespace recpad
