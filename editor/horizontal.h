// Moving the cursor along the current row, across the window and on to neighbouring records.
#pragma once

#include "editor/editor.h"

namespace recpad {

void moveHome(Editor& ed);
void moveEnd(Editor& ed);
void moveLeft(Editor& ed);
void moveRight(Editor& ed);
void moveToNextTab(Editor& ed);
void moveToPreviousTab(Editor& ed);

}  // namespace recpad
