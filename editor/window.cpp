// STUB
#include "editor/window.h"

namespace recpad {

std::string visibleSlice(Editor&, int) { return std::string(80, 0x20); }
void printSubstituted(Editor&, std::string_view) {}
void repaintRow(Editor&, int) {}
void redrawWindow(Editor&) {}
void scrollWindowRight(Editor&) {}
void scrollWindowLeft(Editor&) {}

}  // namespace recpad
