// Moving between records and pages, and the jump to a record by number.
#pragma once

#include "editor/editor.h"

namespace recpad {

void lineDown(Editor& ed);
void lineUp(Editor& ed);
void pageUp(Editor& ed);
void pageDown(Editor& ed);
void firstPage(Editor& ed);
void lastPage(Editor& ed);
void jumpToRecord(Editor& ed);

// The window moved as a jump moves it, record `top` on row 1 (the cursor is not moved): false
// when the length check refused, which has then said so.
bool showRecordOnTop(Editor& ed, int32_t top);

}  // namespace recpad
