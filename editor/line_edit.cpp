// Edits change the page buffer only: the current row's text and its modified flag. The file
// sees them when the row is written back.
#include "editor/line_edit.h"

#include <algorithm>
#include <cstddef>

#include "editor/command_loop.h"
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

void insertKey(Editor& ed) {
    std::string& text = cursorRowText(ed);
    // Beyond the end of a shortened row the key joins the row's end, not the cursor column.
    std::size_t at = std::min(cursorIndex(ed), text.size());
    text.insert(at, ed.state.lastKey);
    stepPastTyped(ed);
}

void overtypeKey(Editor& ed) {
    std::string& text = cursorRowText(ed);
    std::size_t at = cursorIndex(ed);
    // Beyond the end of a shortened row the byte goes where the cursor shows it, the gap
    // filled with the blanks the window shows there (and a write would pad with).
    if (text.size() <= at) text.resize(at + 1, ' ');
    text[at] = ed.state.lastKey[0];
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

void typeKey(Editor& ed) {
    markModified(ed);
    if (ed.state.insertMode == 1)
        insertKey(ed);
    else
        overtypeKey(ed);
}

// -1: the code page cannot hold the character, and it is dropped.
void typeByteOf(Editor& ed, int byte) {
    if (byte < 0) return;
    ed.state.lastKey = std::string(1, char(byte));
    typeKey(ed);
}

}  // namespace

bool refusedReadOnly(Editor& ed) {
    if (!ed.readOnly) return false;
    ed.console.bell();
    blankMessageField(ed);
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText("READ ONLY");
    placeCursor(ed);
    return true;
}

// A typed character in another code page becomes the byte that shows it there; a control key
// after Ctrl-P stays the byte it is.
void typeCharacter(Editor& ed) {
    if (refusedReadOnly(ed)) return;
    const std::string& key = ed.state.lastKey;
    auto first = static_cast<unsigned char>(key[0]);
    if (ed.codePage != 0 && key.size() == 1 && first >= ' ')
        typeByteOf(ed, byteTyped(ed.codePage, first));
    else
        typeKey(ed);
}

void typeGlyph(Editor& ed) {
    if (refusedReadOnly(ed)) return;
    typeByteOf(ed, byteTyped(ed.codePage, static_cast<unsigned char>(ed.state.lastKey[0])));
}

void deleteAtCursor(Editor& ed) {
    if (refusedReadOnly(ed)) return;
    markModified(ed);
    std::string& text = cursorRowText(ed);
    std::size_t at = cursorIndex(ed);
    if (at < text.size()) text.erase(at, 1);
    repaintCursorRow(ed);
}

void deleteBeforeCursor(Editor& ed) {
    if (refusedReadOnly(ed)) return;
    if (ed.state.recordColumn < 2) {
        ed.console.bell();
        return;
    }
    std::string& text = cursorRowText(ed);
    std::size_t before = cursorIndex(ed) - 1;
    if (before < text.size()) text.erase(before, 1);
    markModified(ed);
    repaintCursorRow(ed);
    ed.state.lastKey = ed.keys.left;
    dispatchKey(ed);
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
    if (refusedReadOnly(ed)) return;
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
