// The editor start, the command loop and the dispatcher. Which key does what is the command
// table's to say (commands.cpp); what is the same for every command is done here, once.
#include "editor/command_loop.h"

#include "editor/command_policy.h"
#include "editor/commands.h"
#include "editor/field_moves.h"
#include "editor/horizontal.h"
#include "editor/page_buffer.h"
#include "editor/status_area.h"
#include "editor/window.h"

namespace recpad {

namespace {

char upperCase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
}

// The second key of a prefix, in either case or with Ctrl, as its capital letter; any other
// key, an extended one included, is a key no pair has, and ends the turn.
Key secondKey(Editor& ed) {
    const Key key = waitForKey(ed.console);
    if (!key.isByte()) return Key::byte('@');
    const auto letter = static_cast<unsigned char>(key.code < ' ' ? key.code + '@' : key.code);
    return Key::byte(static_cast<unsigned char>(upperCase(letter)));
}

void run(Editor& ed, const Command& c);

void runPrefix(Editor& ed, const Command& prefix) {
    if (const Command* pair = findPair(prefix.key, secondKey(ed))) run(ed, *pair);
}

// A prefix's pair is refused or not by its own row.
void run(Editor& ed, const Command& c) {
    if (c.handler == nullptr)
        runPrefix(ed, c);
    else
        runHandler(ed, c);
}

// Every typed character and every byte from the blank up, 128-255 included, is text, typed
// with an armed Ctrl-P left armed.
bool isText(Key key) {
    return key.isCharacter() || (key.isByte() && key.code >= ' ');
}

void runTurn(Editor& ed) {
    EditorState& st = ed.state;
    Console& console = ed.console;
    st.cursorColumn = console.currentColumn();
    st.cursorRow = console.currentRow();
    st.recordColumn = st.leftColumn + st.cursorColumn - 1;
    // Beyond the record (a character typed into its last column, End on a longer row): the
    // cursor moves on without waiting for a key.
    if (st.recordColumn > st.recordLength) {
        moveRight(ed);
        return;
    }
    showPosition(ed);
    showField(ed);
    console.moveCursor(st.cursorRow, st.cursorColumn, 1);
    dispatchKey(ed, waitForKey(console));
}

}  // namespace

void startEditor(Editor& ed) {
    Console& console = ed.console;
    ed.state.topRecord = 1;
    ed.state.leftColumn = 1;
    console.resetScrollRegion();
    console.clearScreen();
    drawStatusArea(ed);
    loadPage(ed);
    redrawWindow(ed);
    console.moveCursor(1, 1);
    commandLoop(ed);
    ed.leavingLoop = false;
}

void commandLoop(Editor& ed) {
    while (!ed.leavingLoop) runTurn(ed);
}

// After Ctrl-P a key is typed as its bytes unless its command stays itself (the extended keys
// bound to a command, and Ctrl-B); a control key standing in for another is typed as that one.
void dispatchKey(Editor& ed, Key key) {
    EditorState& st = ed.state;
    if (isText(key)) {
        st.lastKey = key;
        run(ed, typingCommand());
        return;
    }
    const Command* c = findCommand(key);
    st.lastKey = c != nullptr ? c->key : key;
    if (st.literalNext == 1 && (c == nullptr || c->literal)) {
        st.literalNext = 0;
        run(ed, literalCommand());
        return;
    }
    if (c != nullptr) run(ed, *c);  // any other key is bound to nothing
}

}  // namespace recpad
