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
// The cursor to a record column of the row; the window moves only when it does not show it.
void moveToRecordColumn(Editor& ed, int32_t column);

}  // namespace recpad
