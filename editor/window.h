// Screen rows 1-20: each page row through the 80-column window from leftColumn.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

std::string visibleSlice(Editor& ed, int row);  // exactly 80 bytes
void printSubstituted(Editor& ed, std::string_view text);
void repaintRow(Editor& ed, int row);
void redrawWindow(Editor& ed);
void scrollWindowRight(Editor& ed);
void scrollWindowLeft(Editor& ed);

}  // namespace recpad
