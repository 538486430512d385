// STUB
#include "editor/status_area.h"

namespace recpad {

void drawStatusArea(Editor&) {}
void showPosition(Editor&) {}

}  // namespace recpad
