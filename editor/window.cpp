// Screen rows 1-20: every page row seen through an 80-column opening from leftColumn. The bytes
// the console acts on are shown as display codes, so each record byte takes exactly one cell.
#include "editor/window.h"

#include <algorithm>
#include <array>
#include <string>

namespace recpad {

namespace {

// The cursor keeps its record column as the window moves under it.
void shiftWindow(Editor& ed, int by) {
    EditorState& st = ed.state;
    st.leftColumn += by;
    st.cursorColumn -= by;
    redrawWindow(ed);
    ed.console.moveCursor(st.cursorRow, st.cursorColumn);
}

// Every byte a display code replaces is a control, below 32: most rows hold none, and are
// taken as they are after one look for the least byte, which the compiler makes a vector loop.
bool holdsReplaced(const std::array<char, screenColumns>& bytes) {
    unsigned char least = 255;
    for (char c : bytes) least = std::min(least, static_cast<unsigned char>(c));
    return least < 32;
}

// The 80 display codes of a window row: the row's bytes from leftColumn, blanks past its end.
// Built on the stack, as every row of every redraw needs one.
std::array<char, screenColumns> shownSlice(Editor& ed, int row) {
    std::array<char, screenColumns> shown;
    shown.fill(' ');  // a blank shows as itself
    const std::string& text = ed.page.row(row);
    std::size_t start = std::size_t(ed.state.leftColumn - 1);
    if (start < text.size()) text.copy(shown.data(), shown.size(), start);
    if (holdsReplaced(shown))
        for (char& c : shown) c = displayCodes[static_cast<unsigned char>(c)];
    return shown;
}

}  // namespace

void printSubstituted(Editor& ed, std::string_view text) {
    ed.console.printText(shownAsInWindow(text));
}

void printRecordBytes(Editor& ed, std::string_view bytes) {
    if (ed.codePage == 0)
        printSubstituted(ed, bytes);
    else
        ed.console.printInCodePage(bytes, ed.codePage);
}

// A row the transfer would leave out, whatever the code page.
bool isDeletedMarker(Editor& ed, int row) {
    const std::string& text = ed.page.row(row);
    return text.size() == std::size_t(ed.state.recordLength) &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == char(deletedByte); });
}

// The slice is always 80 bytes, so nothing of an earlier, longer or shifted text survives. A
// record marked deleted looks the same in every code page, as code page 437 shows it: in
// another page its bytes would pass for text (all 0xFA is a row of bars in 037).
void repaintRow(Editor& ed, int row) {
    ed.console.moveCursor(row, 1);
    if (ed.codePage == 0 || isDeletedMarker(ed, row)) {
        const std::array<char, screenColumns> shown = shownSlice(ed, row);
        ed.console.printCells(std::string_view(shown.data(), shown.size()));
        return;
    }
    // Another code page draws every byte as it is; the opening beyond the row's end is blank,
    // where the page's byte 32 would be drawn as a control.
    const std::string& text = ed.page.row(row);
    std::size_t start = std::min(std::size_t(ed.state.leftColumn - 1), text.size());
    std::string_view bytes = std::string_view(text).substr(start, screenColumns);
    ed.console.printInCodePage(bytes, ed.codePage);
    ed.console.printText(std::string(screenColumns - bytes.size(), ' '));
}

// Repainted, never scrolled by the console. Each row's print ends in column 80, which leaves
// the cursor past the end without wrapping, so even row 20 does not scroll the region.
void redrawWindow(Editor& ed) {
    Console& console = ed.console;
    console.setScrollRegion(1, windowRows);
    console.clearRegion();
    for (int row = 1; row <= windowRows; ++row) repaintRow(ed, row);
    console.resetScrollRegion();
}

void scrollWindowRight(Editor& ed) {
    shiftWindow(ed, windowStep);
}

void scrollWindowLeft(Editor& ed) {
    shiftWindow(ed, -windowStep);
}

}  // namespace recpad
