// Rows 21-25: the separator, the file and its sizes, the help bar, and the two position numbers
// that every turn rewrites.
#include "editor/status_area.h"

#include <string>

namespace recpad {

namespace {

constexpr unsigned char doubleLine = 205;
constexpr int reverseForeground = black, reverseBackground = lightGrey;
constexpr const char* helpLine = " ^KD=Done   ^KT=Transfer/remove deletes   ^KQ=Quit, don't save";

// Rows 22-24 hold 240 cells. A longer "File: " line would end on row 25, and its line end
// would then scroll the whole screen, window and separator included; the name is shown cut.
std::string fileLine(const std::string& fileName) {
    constexpr std::size_t roomForName = 3 * screenColumns - 6;
    return "File: " + fileName.substr(0, roomForName);
}

}  // namespace

void drawStatusArea(Editor& ed) {
    Console& console = ed.console;
    const EditorState& st = ed.state;
    console.moveCursor(21, 1);
    console.printText(std::string(screenColumns, char(doubleLine)));
    console.moveCursor(22, 1);
    console.printText(fileLine(st.fileName), true);
    console.moveCursor(23, 1);
    console.printText("Current record #:");
    console.moveCursor(24, 1);
    console.printText("Total records in file: ");
    console.printNumber(st.recordCount);
    console.printText("  Record length=");
    console.printNumber(st.recordLength);
    console.moveCursor(25, 1);
    console.setColours(reverseForeground, reverseBackground);
    console.printText(helpLine);
    console.setColours(lightGrey, black);
}

void showPosition(Editor& ed) {
    Console& console = ed.console;
    const EditorState& st = ed.state;
    console.moveCursor(23, 20);
    // Grouped so that record 2147483647 on row 20 does not overflow on the way.
    console.printNumber(st.topRecord + (st.cursorRow - 1));
    // The blanks wipe the digits of a longer number from an earlier turn.
    console.printText("     ");
    console.moveCursor(25, 69);
    console.printText("COL");
    console.printNumber(st.recordColumn);
    console.printText("   ");
}

}  // namespace recpad
