// STUB
#include "editor/horizontal.h"

namespace recpad {

void moveHome(Editor&) {}
void moveEnd(Editor&) {}
void moveLeft(Editor&) {}
void moveRight(Editor&) {}
void moveToNextTab(Editor&) {}
void moveToPreviousTab(Editor&) {}

}  // namespace recpad
