// STUB
#include "editor/vertical.h"

namespace recpad {

void lineDown(Editor&) {}
void lineUp(Editor&) {}
void pageUp(Editor&) {}
void pageDown(Editor&) {}
void firstPage(Editor&) {}
void lastPage(Editor&) {}
void jumpToRecord(Editor&) {}

}  // namespace recpad
