// Edits change the page buffer only: the current row's text and its modified flag. The file
// sees them when the row is written back.
#include "editor/line_edit.h"

#include <algorithm>
#include <cstddef>

#include "editor/horizontal.h"
#include "editor/status_area.h"
#include "editor/window.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

std::string& cursorRowText(Editor& ed) {
    return ed.page.row(ed.state.cursorRow);
}

void markModified(Editor& ed) {
    ed.page.flag(ed.state.cursorRow) = true;
}

void placeCursor(Editor& ed) {
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
}

void repaintCursorRow(Editor& ed) {
    repaintRow(ed, ed.state.cursorRow);
    placeCursor(ed);
}

// Index of the byte under the cursor.
std::size_t cursorIndex(const Editor& ed) {
    return std::size_t(ed.state.recordColumn - 1);
}

// The cursor moves on past the typed byte; past column 80 the window follows, and its redraw
// shows the row.
void stepPastTyped(Editor& ed) {
    ++ed.state.cursorColumn;
    if (ed.state.cursorColumn > screenColumns)
        scrollWindowRight(ed);
    else
        repaintCursorRow(ed);
}

void insertBytes(Editor& ed, std::string_view bytes) {
    std::string& text = cursorRowText(ed);
    // Beyond the end of a shortened row the key joins the row's end, not the cursor column.
    std::size_t at = std::min(cursorIndex(ed), text.size());
    text.insert(at, bytes);
    stepPastTyped(ed);
}

// Only the first byte of an extended key's two replaces the byte under the cursor.
void overtypeByte(Editor& ed, char byte) {
    std::string& text = cursorRowText(ed);
    std::size_t at = cursorIndex(ed);
    // Beyond the end of a shortened row the byte goes where the cursor shows it, the gap
    // filled with the blanks the window shows there (and a write would pad with).
    if (text.size() <= at) text.resize(at + 1, ' ');
    text[at] = byte;
    stepPastTyped(ed);
}

std::string upperHex(unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return hex;
}

// After the code, the character it stands for, drawn as the window draws it. The field is
// blank-filled to the widest such display, so a shorter one covers a longer one.
void showCharacterInCodePage(Editor& ed, unsigned char code) {
    Console& console = ed.console;
    console.moveCursor(Console::keepPlace, console.currentColumn() - 2);
    console.printInCodePage(std::string(1, char(code)), ed.codePage);
    constexpr int widest = 22;  // "ASCII 255  HEX FF ?   "
    console.printText(
        std::string(std::size_t(messageColumn + widest - console.currentColumn()), ' '));
}

void typeBytes(Editor& ed, std::string_view bytes) {
    markModified(ed);
    if (ed.state.insertMode == 1)
        insertBytes(ed, bytes);
    else
        overtypeByte(ed, bytes[0]);
}

// The byte the key stores in a record read in the code page, or -1.
int byteOfKey(Key key, int page) {
    if (key.isCharacter()) return byteTypedAs(page, key.character);
    return page == 0 ? key.code : byteTyped(page, key.code);
}

}  // namespace

void typeCharacter(Editor& ed) {
    const int byte = byteOfKey(ed.state.lastKey, ed.codePage);
    if (byte < 0) {
        ed.console.bell();
        return;
    }
    const char typed = char(byte);
    typeBytes(ed, std::string_view(&typed, 1));
}

void typeLiteral(Editor& ed) {
    const Key key = ed.state.lastKey;
    const char bytes[] = {key.isExtended() ? '\0' : char(key.code), char(key.code)};
    typeBytes(ed, key.isExtended() ? std::string_view(bytes, 2) : std::string_view(bytes, 1));
}

void deleteAtCursor(Editor& ed) {
    markModified(ed);
    std::string& text = cursorRowText(ed);
    std::size_t at = cursorIndex(ed);
    if (at < text.size()) text.erase(at, 1);
    repaintCursorRow(ed);
}

void deleteBeforeCursor(Editor& ed) {
    if (ed.state.recordColumn < 2) {
        ed.console.bell();
        return;
    }
    std::string& text = cursorRowText(ed);
    std::size_t before = cursorIndex(ed) - 1;
    if (before < text.size()) text.erase(before, 1);
    markModified(ed);
    repaintCursorRow(ed);
    moveLeft(ed);
}

void toggleInsertMode(Editor& ed) {
    ed.state.insertMode = ed.state.insertMode == 1 ? 0 : 1;
    ed.console.moveCursor(modeRow, messageColumn);
    ed.console.printText(ed.state.insertMode == 1 ? "Insert mode  " : "Overtype mode");
    placeCursor(ed);
}

void armLiteralNext(Editor& ed) {
    ed.state.literalNext = 1;
}

void markRecordDeleted(Editor& ed) {
    cursorRowText(ed).assign(std::size_t(ed.state.recordLength), char(deletedByte));
    markModified(ed);
    repaintCursorRow(ed);
}

void showCharacterCode(Editor& ed) {
    const std::string& text = cursorRowText(ed);
    std::size_t at = cursorIndex(ed);
    // Beyond the end of a shortened row the cell shows a blank, and writing the row would put
    // a blank there: that is the code shown.
    unsigned code = at < text.size() ? static_cast<unsigned char>(text[at]) : unsigned{' '};
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText("ASCII");
    ed.console.printNumber(int32_t(code));
    ed.console.printText(" HEX ");
    ed.console.printText(upperHex(code));
    ed.console.printText("   ");
    if (ed.codePage != 0) showCharacterInCodePage(ed, static_cast<unsigned char>(code));
    placeCursor(ed);
}

}  // namespace recpad
