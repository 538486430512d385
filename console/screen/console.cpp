// The console model: every output rule runs here, on the cells. A terminal only mirrors them.
#include "console/screen/console.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "base/errors.h"
#include "base/keys.h"
#include "base/program_end.h"
#include "text/code_pages.h"
#include "text/number.h"

namespace recpad {

namespace {

constexpr int pastEnd = screenColumns + 1;

bool holdsControls(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

bool validRow(int row, int top, int bottom) {
    return (row >= top && row <= bottom) || row == screenRows;
}

}  // namespace

// --- Output -------------------------------------------------------------------------------

void Console::printText(std::string_view text, bool endLine) {
    printItem(text, endLine, false);
}

void Console::printNumber(int32_t value, bool endLine) {
    printItem(numberText(value).view(), endLine, true);  // no control byte in a number
}

void Console::printInCodePage(std::string_view bytes, int codePage) {
    for (char c : bytes) {
        if (cursorColumn > screenColumns) break;
        cells[cursorRow - 1][cursorColumn - 1] = pageCell(static_cast<unsigned char>(c), codePage);
        ++cursorColumn;
    }
    if (terminal) terminal.presentIfDue(*this);
}

// A word per cell, the pen's colours with the byte in its place: a loop the compiler turns into
// vector instructions, many cells at a time.
void Console::printCells(std::string_view bytes) {
    static_assert(sizeof(Cell) == sizeof(std::uint32_t) && offsetof(Cell, byte) == 0);
    constexpr int byteShift = std::endian::native == std::endian::little ? 0 : 24;
    const int room = pastEnd - std::min(cursorColumn, pastEnd);
    const std::size_t count = std::min(bytes.size(), std::size_t(room));
    const Cell penCellBlank = penCell(0);
    std::uint32_t pen = 0;
    std::memcpy(&pen, &penCellBlank, sizeof pen);
    std::array<std::uint32_t, screenColumns> words;
    for (std::size_t i = 0; i < count; ++i)
        words[i] = pen | std::uint32_t(static_cast<unsigned char>(bytes[i])) << byteShift;
    static_assert(std::is_trivially_copyable_v<Cell>);
    std::memcpy(static_cast<void*>(&cells[cursorRow - 1][cursorColumn - 1]), words.data(),
                count * sizeof(Cell));
    cursorColumn += int(count);
    if (terminal) terminal.presentIfDue(*this);
}

// The common case, plain bytes that fit on the row, is kept cheap for the transfer's progress.
void Console::printItem(std::string_view text, bool endLine, bool plain) {
    startItem(text.size());
    if (int(text.size()) <= pastEnd - cursorColumn && (plain || !holdsControls(text))) {
        // Through locals: for the compiler a cell's bytes might alias the cursor and colours.
        Cell pen = penCell(0);
        Cell* cell = &cells[cursorRow - 1][cursorColumn - 1];
        for (char c : text) {
            pen.byte = static_cast<unsigned char>(c);
            *cell++ = pen;
        }
        cursorColumn += int(text.size());
    } else {
        for (char c : text) outputByte(static_cast<unsigned char>(c));
    }
    if (endLine) newLine();
    if (terminal) terminal.presentIfDue(*this);
}

bool Console::frameDue() {
    return !terminal || terminal.frameDue();
}

// An item that does not fit on what is left of the row starts on the next one; one of 256 bytes
// or more never fits.
void Console::startItem(std::size_t length) {
    if (cursorColumn == 1) return;
    std::size_t left = std::size_t(pastEnd - cursorColumn);
    if (length > left || length >= 256) newLine();
}

void Console::outputByte(unsigned char byte) {
    switch (byte) {
        case control::bell:
            bell();
            break;
        case control::tab:
            do putByte(' ');
            while ((cursorColumn - 1) % 8 != 0);
            break;
        case control::lineFeed:
        case control::carriageReturn:
            newLine();
            break;
        case control::home:
            cursorRow = regionTop;
            cursorColumn = 1;
            break;
        case control::clear:
            clearRegion();
            break;
        case control::right:
            stepCursor(0, 1);
            break;
        case control::left:
            stepCursor(0, -1);
            break;
        case control::up:
            stepCursor(-1, 0);
            break;
        case control::down:
            stepCursor(1, 0);
            break;
        default:
            putByte(byte);
    }
}

// The cursor-movement controls stay on the screen's cells: they stop at the edges of the row
// and of the region, and never scroll.
void Console::stepCursor(int rows, int columns) {
    cursorColumn = std::clamp(std::min(cursorColumn, screenColumns) + columns, 1, screenColumns);
    int row = cursorRow + rows;
    if (cursorRow >= regionTop && cursorRow <= regionBottom && row >= regionTop &&
        row <= regionBottom)
        cursorRow = row;
}

// Writing into column 80 leaves the cursor past the end; only the next byte wraps.
void Console::putByte(unsigned char byte) {
    if (cursorColumn > screenColumns) newLine();
    cells[cursorRow - 1][cursorColumn - 1] = penCell(byte);
    ++cursorColumn;
}

void Console::putPageByte(unsigned char byte, int codePage) {
    if (cursorColumn > screenColumns) newLine();
    cells[cursorRow - 1][cursorColumn - 1] = pageCell(byte, codePage);
    ++cursorColumn;
}

// A new line scrolls on the region's last row, and on row 25 when that lies below the region.
bool Console::newLineScrolls() const {
    return cursorRow == regionBottom || (cursorRow == screenRows && regionBottom < screenRows);
}

void Console::newLine() {
    if (newLineScrolls()) {
        scrollRegionUp();
        cursorRow = regionBottom;
    } else if (cursorRow < screenRows) {
        ++cursorRow;
    }
    cursorColumn = 1;
}

void Console::tabTo(int n) {
    int target = (std::max(n, 1) - 1) % screenColumns + 1;
    if (cursorColumn > target) newLine();
    while (cursorColumn < target) putByte(' ');
}

// --- Region, clearing, cursor -------------------------------------------------------------

void Console::setScrollRegion(int top, int bottom) {
    if (top < 1 || top > bottom || bottom > screenRows) failWithError(error::badArgument);
    regionTop = top;
    regionBottom = bottom;
    cursorRow = top;
    cursorColumn = 1;
}

void Console::resetScrollRegion() {
    setScrollRegion(1, screenRows);
}

void Console::clearScreen() {
    blankRow(screenRows);
    clearRegion();
}

void Console::clearRegion() {
    for (int row = regionTop; row <= regionBottom; ++row) blankRow(row);
    cursorRow = regionTop;
    cursorColumn = 1;
}

void Console::moveCursor(int row, int column, int visibility) {
    bool rowOk = row == keepPlace || validRow(row, regionTop, regionBottom);
    bool columnOk = column == keepPlace || (column >= 1 && column <= screenColumns);
    bool visibilityOk = visibility == keepVisibility || visibility == 0 || visibility == 1;
    if (!rowOk || !columnOk || !visibilityOk) failWithError(error::badArgument);
    if (row != keepPlace) cursorRow = row;
    if (column != keepPlace) cursorColumn = column;
    if (visibility != keepVisibility) cursorVisible = visibility == 1;
}

// Past the end of a row the position is where the next character would go.
int Console::currentRow() const {
    if (cursorColumn <= screenColumns) return cursorRow;
    if (newLineScrolls()) return regionBottom;
    return std::min(cursorRow + 1, screenRows);
}

int Console::currentColumn() const {
    return cursorColumn <= screenColumns ? cursorColumn : 1;
}

void Console::setColours(int foregroundColour, int backgroundColour) {
    if (foregroundColour < 0 || foregroundColour > 31 || backgroundColour < 0 ||
        backgroundColour > 15)
        failWithError(error::badArgument);
    foreground = foregroundColour;
    background = backgroundColour;
}

void Console::bell() {
    if (terminal) terminal.present(*this);
    if (terminal.ringBell) terminal.ringBell();
}

// --- Cells --------------------------------------------------------------------------------

std::string Console::rowText(int row) const {
    std::string text;
    text.reserve(screenColumns);
    for (const Cell& c : cells[row - 1]) text += static_cast<char>(c.byte);
    return text;
}

void Console::scrollRegionUp() {
    for (int row = regionTop; row < regionBottom; ++row) cells[row - 1] = cells[row];
    blankRow(regionBottom);
    ++scrollCount;
}

void Console::blankRow(int row) {
    cells[row - 1].fill(penCell(' '));
}

Cell Console::penCell(unsigned char byte) const {
    return {byte, static_cast<unsigned char>(foreground), static_cast<unsigned char>(background)};
}

Cell Console::pageCell(unsigned char byte, int codePage) const {
    Cell cell = penCell(byte);
    if (showsAsCharacter(codePage, byte))
        cell.codePage = static_cast<unsigned char>(codePage);
    else
        std::swap(cell.foreground, cell.background);
    return cell;
}

Console::Picture Console::picture() const {
    return {cells,      cursorRow,  cursorColumn,  regionTop,  regionBottom,
            foreground, background, cursorVisible, cursorShape};
}

void Console::show(const Picture& p) {
    cells = p.cells;
    cursorRow = p.cursorRow;
    cursorColumn = p.cursorColumn;
    regionTop = p.regionTop;
    regionBottom = p.regionBottom;
    foreground = p.foreground;
    background = p.background;
    cursorVisible = p.cursorVisible;
    cursorShape = p.cursorShape;
}

}  // namespace recpad
