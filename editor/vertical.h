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

}  // namespace recpad
