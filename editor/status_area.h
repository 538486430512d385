// Rows 21-25 of the editing screen.
#pragma once

#include "editor/editor.h"

namespace recpad {

void drawStatusArea(Editor& ed);
void showPosition(Editor& ed);

}  // namespace recpad
