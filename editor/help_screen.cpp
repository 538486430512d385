#include "editor/help_screen.h"

#include <cstddef>

namespace recpad {

namespace {

constexpr int keyWidth = 17;  // "Shift-Tab, Ctrl-A"
constexpr int groupColumns[] = {1, 41};
constexpr const char* groupHeadings[] = {"Keys of the editor", "Keys recpad adds"};
constexpr const char* returnHint = "Any key returns to the editing screen.";

std::string cell(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string rowText(const Command& c) {
    return cell(bindingName(c), keyWidth) + " " + c.help;
}

void drawGroup(Console& console, std::span<const Command> table, Group group) {
    const int column = groupColumns[int(group)];
    int row = 1;
    console.moveCursor(row, column);
    console.printText(groupHeadings[int(group)]);
    for (const Command& c : table) {
        if (c.group != group) continue;
        console.moveCursor(++row, column);
        console.printText(rowText(c));
    }
}

}  // namespace

std::string bindingName(const Command& c) {
    std::string name = keyName(c.key);
    if (!c.second.empty()) name += " " + keyName(c.second);
    if (!c.alias.empty()) name += ", " + keyName(c.alias);
    return name;
}

void showHelp(Editor& ed, std::span<const Command> table) {
    Console& console = ed.console;
    const Console::Picture editing = console.picture();
    console.resetScrollRegion();
    console.setColours(lightGrey, black);
    console.clearScreen();
    drawGroup(console, table, Group::original);
    drawGroup(console, table, Group::extension);
    console.moveCursor(screenRows - 1, groupColumns[1]);
    console.printText(returnHint);
    console.moveCursor(screenRows - 1, groupColumns[1], 0);
    waitForKey(console);
    console.show(editing);
}

std::string keyList(std::span<const Command> table) {
    std::string text;
    for (Group group : {Group::original, Group::extension}) {
        text += text.empty() ? "" : "\n";
        text += std::string(groupHeadings[int(group)]) + ":\n";
        for (const Command& c : table)
            if (c.group == group) text += cell(bindingName(c), keyWidth) + "  " + c.help + "\n";
    }
    return text;
}

}  // namespace recpad
