// Screen rows 1-20: each page row through the 80-column window from leftColumn.
#pragma once

#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

// The bytes with the display codes the window shows them by: the bytes the console would act
// on become the codes of their look-alikes, so that each takes one cell.
std::string shownAsInWindow(std::string_view text);
void printSubstituted(Editor& ed, std::string_view text);
// Record bytes from the cursor on, as a window row shows them in the session's code page.
void printRecordBytes(Editor& ed, std::string_view bytes);
void repaintRow(Editor& ed, int row);
void redrawWindow(Editor& ed);
void scrollWindowRight(Editor& ed);
void scrollWindowLeft(Editor& ed);

}  // namespace recpad
