// Screen rows 1-20: each page row through the 80-column window from leftColumn.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"
#include "text/display_codes.h"

namespace recpad {

void printSubstituted(Editor& ed, std::string_view text);
// Record bytes from the cursor on, as a window row shows them in the session's code page.
void printRecordBytes(Editor& ed, std::string_view bytes);
void repaintRow(Editor& ed, int row);
void redrawWindow(Editor& ed);
void scrollWindowRight(Editor& ed);
void scrollWindowLeft(Editor& ed);

}  // namespace recpad
