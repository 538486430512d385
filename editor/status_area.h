// Rows 21-25 of the editing screen.
#pragma once

#include "editor/editor.h"

namespace recpad {

void drawStatusArea(Editor& ed);
void showPosition(Editor& ed);

// The message field, right of the file name on row 22: the jump prompt, refusals and character
// codes are written there, and row 23 at the same column shows the typing mode.
inline constexpr int messageRow = 22;
inline constexpr int messageColumn = 50;
inline constexpr int messageWidth = 29;  // columns 50-78
inline constexpr int modeRow = 23;

// Blanks the message field; the cursor stays behind it.
void blankMessageField(Editor& ed);

}  // namespace recpad
