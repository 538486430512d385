// The command table: the one place that says which key does what. A row names the key (or the
// prefix and second key of a pair, or a control key standing in for a key the terminal may
// lack), its handler, and what the dispatcher needs to know of it; the help screen and
// --list-keys are made from the same rows.
#include "editor/commands.h"

#include <iterator>

#include "editor/block_commands.h"
#include "editor/change.h"
#include "editor/code_page_view.h"
#include "editor/field_moves.h"
#include "editor/find.h"
#include "editor/help_screen.h"
#include "editor/horizontal.h"
#include "editor/invalid_find.h"
#include "editor/line_edit.h"
#include "editor/record_view.h"
#include "editor/undo.h"
#include "editor/vertical.h"

namespace recpad {

namespace {

using control::ctrl;

constexpr Key none{};
constexpr Key ext(unsigned char scanCode) {
    return Key::extended(scanCode);
}
constexpr Key ctrlKey(char letter) {
    return Key::byte(ctrl(letter));
}
constexpr Key letter(char c) {
    return Key::byte(static_cast<unsigned char>(c));
}

void help(Editor& ed) {
    showHelp(ed, commandTable());
}

void recordView(Editor& ed);

constexpr Changes nothing = Changes::nothing, row = Changes::cursorRow, file = Changes::file,
                  view = Changes::view;
constexpr ReadOnly runs = ReadOnly::runs, refused = ReadOnly::refused, quits = ReadOnly::quits;
constexpr Group original = Group::original, extension = Group::extension;
// An extended key bound to a command stays that command after Ctrl-P; a control key does not.
constexpr bool literal = true, keeps = false;

// key, second, alias, handler, changes, read-only, undo kind, after Ctrl-P, group, help
constexpr Command commands[] = {
    {ext(scan::down), none, ctrlKey('X'), lineDown, view, runs, nullptr, keeps, original,
     "Next record"},
    {ext(scan::up), none, ctrlKey('E'), lineUp, view, runs, nullptr, keeps, original,
     "Previous record"},
    {ext(scan::pgUp), none, ctrlKey('R'), pageUp, view, runs, nullptr, keeps, original,
     "Previous 20 records"},
    {ext(scan::pgDn), none, ctrlKey('C'), pageDown, view, runs, nullptr, keeps, original,
     "Next 20 records"},
    {ext(scan::ctrlPgUp), none, none, firstPage, view, runs, nullptr, keeps, original,
     "First page"},
    {ext(scan::ctrlPgDn), none, none, lastPage, view, runs, nullptr, keeps, original, "Last page"},
    {ctrlKey('J'), none, none, jumpToRecord, view, runs, nullptr, literal, original,
     "Jump to a record"},
    {ext(scan::home), none, none, moveHome, view, runs, nullptr, keeps, original, "Column 1"},
    {ext(scan::end), none, none, moveEnd, view, runs, nullptr, keeps, original,
     "Last character of row"},
    {ext(scan::left), none, ctrlKey('S'), moveLeft, view, runs, nullptr, keeps, original,
     "One column left"},
    {ext(scan::right), none, ctrlKey('D'), moveRight, view, runs, nullptr, keeps, original,
     "One column right"},
    {Key::byte(control::tab), none, ctrlKey('F'), moveToNextTab, view, runs, nullptr, literal,
     original, "Next tab stop"},
    {ext(scan::shiftTab), none, ctrlKey('A'), moveToPreviousTab, view, runs, nullptr, keeps,
     original, "Previous tab stop"},
    {ext(scan::ins), none, ctrlKey('V'), toggleInsertMode, nothing, runs, nullptr, keeps, original,
     "Insert or overtype"},
    {ext(scan::del), none, ctrlKey('G'), deleteAtCursor, row, refused, "Del", keeps, original,
     "Delete the character"},
    {Key::byte(control::backspace), none, none, deleteBeforeCursor, row, refused, "Backspace",
     literal, original, "Delete left of cursor"},
    {ctrlKey('Y'), none, none, markRecordDeleted, row, refused, "Ctrl-Y", literal, original,
     "Mark record deleted"},
    {ctrlKey('P'), none, none, armLiteralNext, nothing, runs, nullptr, literal, original,
     "Next key as a byte"},
    {Key::byte(control::escape), none, none, showCharacterCode, nothing, runs, nullptr, literal,
     original, "Code of the character"},
    {ctrlKey('K'), none, none, nullptr, nothing, runs, nullptr, literal, original,
     "Block: D, Q or T next"},
    {ctrlKey('K'), letter('D'), none, finishEditing, file, quits, nullptr, literal, original,
     "Write page and end"},
    {ctrlKey('K'), letter('Q'), none, quitEditing, nothing, runs, nullptr, literal, original,
     "End without writing"},
    {ctrlKey('K'), letter('T'), none, transferRecords, file, runs, nullptr, literal, original,
     "Copy without deleted"},
    {ctrlKey('B'), none, none, returnToLengthPrompt, view, runs, nullptr, keeps, original,
     "Back to record length"},
    {ctrlKey('Q'), none, none, nullptr, nothing, runs, nullptr, literal, extension,
     "Quick: FAUCNPRI next"},
    {ctrlKey('Q'), letter('F'), none, findText, view, runs, nullptr, literal, extension,
     "Find text or bytes"},
    // Its own undo: an edit per hit asked for, one step for a change without asking.
    {ctrlKey('Q'), letter('A'), none, changeText, file, refused, nullptr, literal, extension,
     "Find and change"},
    {ctrlKey('L'), none, none, findOrChangeAgain, view, runs, nullptr, literal, extension,
     "Find or change again"},
    {ctrlKey('U'), none, none, undoChange, row, refused, nullptr, literal, extension,
     "Undo the last change"},
    {ctrlKey('Q'), letter('U'), none, redoChange, row, refused, nullptr, literal, extension,
     "Redo an undone change"},
    {ctrlKey('Q'), letter('C'), none, nextCodePage, view, runs, nullptr, literal, extension,
     "Next code page"},
    {ctrlKey('Q'), letter('N'), none, nextField, view, runs, nullptr, literal, extension,
     "Next field"},
    {ctrlKey('Q'), letter('P'), none, previousField, view, runs, nullptr, literal, extension,
     "Previous field"},
    {ctrlKey('Q'), letter('R'), none, recordView, view, runs, nullptr, literal, extension,
     "Record as its fields"},
    {ctrlKey('Q'), letter('I'), none, findInvalidValue, view, runs, nullptr, literal, extension,
     "Next invalid value"},
    // A key of no command in the PC original: after Ctrl-P it still types 0 and 59.
    {ext(scan::f1), none, none, help, nothing, runs, nullptr, literal, extension, "This help"},
};

constexpr Command typing{none,    none,     none,    typeCharacter, row,
                         refused, "typing", literal, original,      "Typed into the record"};
// Enter in the record view.
constexpr Command fieldValue{none,    none,    none,    typeFieldValue, row,
                             refused, "value", literal, extension,      "A field's new value"};

// The record view reads its keys itself, and runs the rows of the table it needs.
void recordView(Editor& ed) {
    showRecordView(ed, commands, fieldValue);
}
constexpr Command literalTyping{none,    none,     none,    typeLiteral, row,
                                refused, "Ctrl-P", literal, original,    "Typed as its bytes"};

}  // namespace

std::span<const Command> commandTable() {
    return commands;
}

const Command* findCommand(Key key) {
    return findIn(commands, key);
}

const Command* findPair(Key prefix, Key second) {
    return findPairIn(commands, prefix, second);
}

const Command& typingCommand() {
    return typing;
}

const Command& literalCommand() {
    return literalTyping;
}

std::string keyListText() {
    return keyList(commands);
}

}  // namespace recpad
