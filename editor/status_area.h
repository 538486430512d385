// Rows 21-25 of the editing screen.
#pragma once

#include "editor/editor.h"

namespace recpad {

void drawStatusArea(Editor& ed);
void showPosition(Editor& ed);

// Blanks the message field; the cursor stays behind it.
void blankMessageField(Editor& ed);

}  // namespace recpad
