// Rows 21-25: the separator, the file and its sizes, the help bar, and the two position numbers
// that every turn rewrites.
#include "editor/status_area.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "text/code_pages.h"
#include "text/glyphs.h"
#include "text/number.h"

namespace recpad {

namespace {

constexpr unsigned char doubleLine = 205;
constexpr int reverseForeground = black, reverseBackground = lightGrey;
constexpr const char* helpLine = " ^KD=Done   ^KT=Transfer/remove deletes   ^KQ=Quit, don't save";

// "No Σ (U+03A3) in page 1252": the character by its CP437 glyph, or ? where it has none.
std::string notInPage(char32_t character, int page) {
    char code[12];
    std::snprintf(code, sizeof code, "%04X", unsigned(character));
    const int byte = byteForGlyph(character);
    const char glyph = byte < 0 ? '?' : char(byte);
    return std::string("No ") + glyph + " (U+" + code + ") in page " +
           std::string(codePage(page).name);
}

// The cursor stays behind it: in a dialogue the window's rows are outside the region.
void writeMessage(Editor& ed, std::string_view text) {
    blankMessageField(ed);
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText(text);
}

// The dialogue rows hold 240 cells. A longer "File: " line would end on row 25, and its line end
// would then scroll the whole screen, window and separator included; the name is shown cut.
std::string fileLine(const std::string& fileName) {
    constexpr std::size_t roomForName = (dialogueBottom - dialogueTop + 1) * screenColumns - 6;
    return "File: " + fileName.substr(0, roomForName);
}

// Right behind the name, or over its end where it would reach the message field.
void showReadOnly(Console& console, const std::string& fileName) {
    constexpr std::string_view marker = " (read only)";
    const std::size_t last = messageColumn - marker.size();
    console.moveCursor(fileRow, int(std::min(fileName.size() + 7, last)));
    console.printText(marker);
}

// Five blanks wipe the digits a number up to five digits longer left in an earlier turn. A jump
// from record 10,000,000 to record 1 leaves more than that, so the blanks go on to the column
// where the widest number and its five blanks end.
std::size_t blanksAfter(int32_t number) {
    constexpr std::size_t widest = 12;  // " 2147483647 "
    return std::max<std::size_t>(5, widest + 5 - formatNumber(number).size());
}

}  // namespace

void drawStatusArea(Editor& ed) {
    Console& console = ed.console;
    const EditorState& st = ed.state;
    console.moveCursor(separatorRow, 1);
    console.printText(std::string(screenColumns, char(doubleLine)));
    console.moveCursor(fileRow, 1);
    console.printText(fileLine(st.fileName), true);
    if (ed.readOnly) showReadOnly(console, st.fileName);
    console.moveCursor(positionRow, 1);
    console.printText("Current record #:");
    console.moveCursor(totalsRow, 1);
    console.printText("Total records in file: ");
    console.printNumber(st.recordCount);
    console.printText("  Record length=");
    console.printNumber(st.recordLength);
    if (ed.codePage != 0) showCodePageName(ed);
    console.moveCursor(helpRow, 1);
    console.setColours(reverseForeground, reverseBackground);
    console.printText(helpLine);
    console.setColours(lightGrey, black);
}

void showPosition(Editor& ed) {
    Console& console = ed.console;
    const EditorState& st = ed.state;
    // Grouped so that record 2147483647 does not overflow on the way.
    const int32_t current = st.topRecord + (st.cursorRow - 1);
    console.moveCursor(positionRow, positionColumn);
    console.printNumber(current);
    console.printText(std::string(blanksAfter(current), ' '));
    console.moveCursor(helpRow, recordColumnColumn);
    console.printText("COL");
    console.printNumber(st.recordColumn);
    console.printText("   ");
}

void showCodePageName(Editor& ed) {
    std::string name;
    if (ed.codePage != 0) name = "Code page " + std::string(codePage(ed.codePage).name);
    name.resize(codePageWidth, ' ');
    ed.console.moveCursor(codePageRow, codePageColumn);
    ed.console.printText(name);
}

void blankMessageField(Editor& ed) {
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText(std::string(messageWidth, ' '));
}

void showMessage(Editor& ed, std::string_view text) {
    writeMessage(ed, text);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
}

// The position too, which a long search after the dialogue would otherwise leave blank.
void leaveDialogue(Editor& ed) {
    ed.console.clearRegion();
    ed.console.resetScrollRegion();
    drawStatusArea(ed);
    showPosition(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
}

std::optional<std::string> askInDialogue(Editor& ed, std::string_view prompt) {
    std::optional<std::string> answer = ed.console.readLineOrLeave(prompt);
    if (!answer) leaveDialogue(ed);
    return answer;
}

std::optional<std::string> askInDialogue(Editor& ed, std::string_view prompt, int codePage) {
    const PageTyping typing{codePage, [&ed, codePage](char32_t refused) {
                                writeMessage(ed, notInPage(refused, codePage));
                            }};
    std::optional<std::string> answer = ed.console.readLineOrLeave(prompt, typing);
    if (!answer) leaveDialogue(ed);
    return answer;
}

}  // namespace recpad
