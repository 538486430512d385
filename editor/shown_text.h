// Texts of the layout and of decoded values (UTF-8) as cells of the screen.
#pragma once

#include <span>
#include <string_view>

#include "console/screen/console.h"
#include "text/code_pages.h"

namespace recpad {

// Each character as the code page 437 byte that shows it, else as a byte of another code page
// that has it (each cell is drawn in its own page), else '?', as is every control, so nothing
// from a file acts on the console. Fills at most cells.size() cells and returns how many; a
// longer text ends in the cut mark when `markCut` says so.
std::size_t shownCells(std::string_view text, std::span<PageByte> cells, bool markCut);

// Each run of cells of one code page at once, from the cursor on.
void printCells(Console& console, std::span<const PageByte> cells);

}  // namespace recpad
