// STUB: replaced by the console model.
#include "console/console.h"

namespace recpad {

void Console::printText(std::string_view, bool) {}
void Console::printNumber(int32_t, bool) {}
void Console::newLine() {}
void Console::tabTo(int) {}
void Console::setScrollRegion(int, int) {}
void Console::resetScrollRegion() {}
void Console::clearScreen() {}
void Console::clearRegion() {}
void Console::moveCursor(int, int, int) {}
int Console::currentRow() const { return cursorRow; }
int Console::currentColumn() const { return cursorColumn; }
void Console::setColours(int, int) {}
// Only counts the call; no sound is made and no cell or cursor position changes.
void Console::bell() { ++bellCount; }
// Rows count from 1, so row 1 reads cells[0] and row 0 would index before the start. Each cell
// gives one raw byte, with trailing blanks kept.
std::string Console::rowText(int row) const { std::string s; for (auto& c : cells[row - 1]) s += char(c.byte); return s; }
void Console::putByte(unsigned char) {}
void Console::scrollRegionUp() {}
void Console::blankRow(int) {}

}  // namespace recpad
