// The line input's editing keys and drawing, and the console's prompts that run it.
#include "console/screen/line_input.h"

#include <algorithm>
#include <utility>

#include "base/keys.h"
#include "base/program_end.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

bool isWordCharacter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Moving keys and Ctrl-End bring back overtype; Ins and Del do not.
bool bringsBackOvertype(unsigned char code) {
    for (unsigned char c : {scan::left, scan::right, scan::home, scan::end, scan::ctrlLeft,
                            scan::ctrlRight, scan::ctrlEnd})
        if (c == code) return true;
    return false;
}

// The cursor's visibility and shape go back to what they were however the input ends.
struct CursorLook {
    explicit CursorLook(Console& c) : console(c), visible(c.cursorVisible) {}
    ~CursorLook() {
        console.cursorVisible = visible;
        console.cursorShape = CursorShape::normal;
    }
    CursorLook(const CursorLook&) = delete;
    CursorLook& operator=(const CursorLook&) = delete;
    Console& console;
    bool visible;
};

}  // namespace

std::string Console::readLine(std::string_view prompt) {
    printText(prompt);
    CursorLook look(*this);
    cursorVisible = true;
    return LineInput(*this).run();
}

std::optional<std::string> Console::readLineOrLeave(std::string_view prompt) {
    printText(prompt);
    CursorLook look(*this);
    cursorVisible = true;
    return LineInput(*this).runOrLeave();
}

LineInput::LineInput(Console& console, PageTyping pageTyping) : LineInput(console) {
    blank = static_cast<unsigned char>(byteTypedAs(pageTyping.codePage, U' '));
    typing = std::move(pageTyping);
}

std::optional<std::string> Console::readLineOrLeave(std::string_view prompt,
                                                    const PageTyping& typing) {
    printText(prompt);
    CursorLook look(*this);
    cursorVisible = true;
    return LineInput(*this, typing).runOrLeave();
}

std::string Console::answerLine(std::string_view prompt, std::string_view answer) {
    printText(prompt);
    return LineInput(*this).echo(answer);
}

// The answer takes the cells its bytes would have taken typed one by one in overtype mode.
std::string LineInput::echo(std::string_view answer) {
    text = answer;
    cursor = text.size();
    redrawFrom(0, 0);
    con.newLine();
    return text;
}

std::string LineInput::run() {
    for (;;) {
        const Key key = con.pollKey();
        if (!key.empty() && handleKey(key)) break;
    }
    con.newLine();
    return text;
}

// The typed text stays on the screen: the caller clears what it drew the prompt on.
std::optional<std::string> LineInput::runOrLeave() {
    leavable = true;
    std::string line = run();
    if (left) return std::nullopt;
    return line;
}

// True when the key ends the input.
// A typed character is text, whatever its byte: never a command here.
bool LineInput::handleKey(Key key) {
    if (key.isCharacter()) {
        typeCharacter(key.character);
    } else if (key.isExtended()) {
        handleExtended(key.code);
    } else {
        if (key.code == control::enter) return true;
        left = leavable && (key.code == control::escape || key.code == control::breakKey);
        if (left) return true;
        handleByte(key.code);
    }
    return false;
}

// Extended keys without a function here are dropped without a sound.
void LineInput::handleExtended(unsigned char code) {
    if (bringsBackOvertype(code)) setInsertMode(false);
    switch (code) {
        case scan::ins:
            setInsertMode(!insertMode);
            break;
        case scan::del:
            erase(cursor, 1);
            break;
        case scan::left:
            moveTo(cursor > 0 ? cursor - 1 : 0);
            break;
        case scan::right:
            if (cursor < text.size())
                moveTo(cursor + 1);
            else
                typeByte(blank);
            break;
        case scan::home:
            moveTo(0);
            break;
        case scan::end:
            moveTo(text.size());
            break;
        case scan::ctrlLeft:
            wordLeft();
            break;
        case scan::ctrlRight:
            wordRight();
            break;
        case scan::ctrlEnd:
            erase(cursor, text.size() - cursor);
            break;
        default:
            break;
    }
}

void LineInput::handleByte(unsigned char byte) {
    switch (byte) {
        case control::breakKey:
            breakInput();
        case control::backspace:
            if (cursor > 0) {
                --cursor;
                erase(cursor, 1);
            }
            break;
        case control::tab:
            tab();
            break;
        case control::escape:
            setInsertMode(false);
            cursor = 0;
            erase(0, text.size());
            break;
        default:
            if (byte < 32)
                con.bell();
            else
                typeKeyByte(byte);
    }
}

// --- Editing ------------------------------------------------------------------------------

// In code page 437 text a character the page cannot show is dropped without a sound; a line in
// a code page refuses it.
void LineInput::typeCharacter(char32_t character) {
    const int byte = byteTypedAs(page(), character);
    if (byte >= 0)
        typeByte(static_cast<unsigned char>(byte));
    else if (typing)
        refuse(character);
}

// A key's byte is the CP437 byte of its glyph, as in a record.
void LineInput::typeKeyByte(unsigned char key) {
    const int byte = byteTyped(page(), key);
    if (byte >= 0)
        typeByte(static_cast<unsigned char>(byte));
    else
        refuse(glyphOf(key));
}

// Whoever is told may write elsewhere on the screen: the cursor comes back to the line.
void LineInput::refuse(char32_t character) {
    con.bell();
    if (!typing || !typing->refused) return;
    typing->refused(character);
    placeCursor();
}

bool LineInput::isWordByte(char byte) const {
    return isWordCharacter(codePage(page()).character[static_cast<unsigned char>(byte)]);
}

// False, with the bell, when the line is full.
bool LineInput::typeByte(unsigned char byte) {
    std::size_t oldLength = text.size();
    char c = static_cast<char>(byte);
    if (!insertMode && cursor < text.size()) {
        text[cursor] = c;
    } else if (text.size() < maxLength) {
        text.insert(cursor, 1, c);
    } else {
        con.bell();
        return false;
    }
    ++cursor;
    redrawFrom(cursor - 1, oldLength);
    return true;
}

void LineInput::moveTo(std::size_t index) {
    cursor = index;
    placeCursor();
}

void LineInput::erase(std::size_t from, std::size_t count) {
    std::size_t oldLength = text.size();
    if (from >= oldLength) return;
    text.erase(from, count);
    redrawFrom(from, oldLength);
}

// Blanks up to the next position of the line that is a multiple of 8.
void LineInput::tab() {
    std::size_t stop = (cursor / 8 + 1) * 8;
    while (cursor < stop && typeByte(blank)) {
    }
}

void LineInput::wordLeft() {
    std::size_t i = cursor;
    while (i > 0 && !isWordByte(text[i - 1])) --i;
    while (i > 0 && isWordByte(text[i - 1])) --i;
    moveTo(i);
}

void LineInput::wordRight() {
    std::size_t i = cursor;
    while (i < text.size() && isWordByte(text[i])) ++i;
    while (i < text.size() && !isWordByte(text[i])) ++i;
    moveTo(i);
}

void LineInput::setInsertMode(bool on) {
    insertMode = on;
    con.cursorShape = on ? CursorShape::insert : CursorShape::normal;
}

// "*Break*" goes behind the end of the typed text, wherever the cursor stands in it.
void LineInput::breakInput() {
    con.discardPendingKeys();
    moveTo(text.size());
    for (char c : std::string_view("*Break*")) con.putByte(static_cast<unsigned char>(c));
    if (con.terminal) con.terminal.present(con);
    throw ProgramEnd{ProgramEnd::Kind::breakKey};
}

// --- Echo ---------------------------------------------------------------------------------

std::size_t LineInput::segmentOf(std::size_t index) const {
    return (std::size_t(startColumn - 1) + index) / screenColumns;
}

int LineInput::columnOf(std::size_t index) const {
    return int((std::size_t(startColumn - 1) + index) % screenColumns) + 1;
}

// A new segment begins by the console's own new line, which may scroll the region.
void LineInput::ensureSegment(std::size_t segment) {
    while (segmentRows.size() <= segment) {
        con.cursorRow = segmentRows.back();
        con.newLine();
        followScrolls();
        segmentRows.push_back(con.cursorRow);
    }
}

void LineInput::followScrolls() {
    for (; seenScrolls != con.scrollCount; ++seenScrolls) {
        for (int& row : segmentRows) {
            if (row < con.regionTop || row > con.regionBottom) continue;
            row = row == con.regionTop ? lostRow : row - 1;
        }
    }
}

// In code page 437 the byte is drawn as itself, control glyphs too; in another page as the
// window draws it. An emptied cell is a plain blank.
void LineInput::writeCell(std::size_t index, unsigned char byte, int codePage) {
    int row = segmentRows[segmentOf(index)];
    if (row == lostRow) return;
    con.cursorRow = row;
    con.cursorColumn = columnOf(index);
    if (codePage == 0)
        con.putByte(byte);
    else
        con.putPageByte(byte, codePage);
}

// Rewrites the text from `from` on and blanks the cells a longer text used to occupy.
void LineInput::redrawFrom(std::size_t from, std::size_t oldLength) {
    for (std::size_t i = from; i < text.size(); ++i) {
        ensureSegment(segmentOf(i));
        writeCell(i, static_cast<unsigned char>(text[i]), page());
    }
    for (std::size_t i = std::max(from, text.size()); i < oldLength; ++i) writeCell(i, ' ', 0);
    placeCursor();
}

// At the end of the text the cursor stands behind its last byte, past the end of the row when
// that byte is in column 80, as the output rules leave it. On a segment that has scrolled away
// it stands on the first cell of the line still shown.
void LineInput::placeCursor() {
    std::size_t segment = 0;
    int column = startColumn;
    if (cursor < text.size()) {
        segment = segmentOf(cursor);
        column = columnOf(cursor);
    } else if (cursor > 0) {
        segment = segmentOf(cursor - 1);
        column = columnOf(cursor - 1) + 1;
    }
    while (segmentRows[segment] == lostRow) {
        ++segment;
        column = 1;
    }
    con.cursorRow = segmentRows[segment];
    con.cursorColumn = column;
}

}  // namespace recpad
