// The editor start and the command loop. The tables here are the one place that says which key
// does what: control keys are first mapped onto the keys they stand for, then the key goes to
// the first binding that matches.
#include "editor/command_loop.h"

#include <cstdint>
#include <string>

#include "base/keys.h"
#include "editor/block_commands.h"
#include "editor/code_page_view.h"
#include "editor/field_moves.h"
#include "editor/find.h"
#include "editor/horizontal.h"
#include "editor/line_edit.h"
#include "editor/page_buffer.h"
#include "editor/startup.h"
#include "editor/status_area.h"
#include "editor/undo.h"
#include "editor/vertical.h"
#include "editor/window.h"

namespace recpad {

namespace {

using Handler = void (*)(Editor&);
using KeyOf = std::string ExtendedKeys::*;

using control::ctrl;

// A control key and what it becomes: an extended key, or (with no member) a one-byte key.
struct ControlMapping {
    unsigned char code;
    KeyOf becomes;
    unsigned char byte;
};

constexpr ControlMapping controlMappings[] = {
    {ctrl('C'), &ExtendedKeys::pgDn, 0},      // as PgDn
    {ctrl('R'), &ExtendedKeys::pgUp, 0},      // as PgUp
    {ctrl('S'), &ExtendedKeys::left, 0},      // as Left
    {ctrl('D'), &ExtendedKeys::right, 0},     // as Right
    {ctrl('A'), &ExtendedKeys::shiftTab, 0},  // as Shift-Tab
    {ctrl('F'), nullptr, control::tab},       // as Tab
    {ctrl('E'), &ExtendedKeys::up, 0},        // as Up
    {ctrl('X'), &ExtendedKeys::down, 0},      // as Down
    {ctrl('G'), &ExtendedKeys::del, 0},       // as Del
    {ctrl('V'), &ExtendedKeys::ins, 0},       // as Ins
};

struct ExtendedBinding {
    KeyOf key;
    Handler handler;
    const char* does;
};

constexpr ExtendedBinding extendedBindings[] = {
    {&ExtendedKeys::home, moveHome, "to record column 1"},
    {&ExtendedKeys::end, moveEnd, "to the end of the record"},
    {&ExtendedKeys::left, moveLeft, "one column left"},
    {&ExtendedKeys::right, moveRight, "one column right"},
    {&ExtendedKeys::down, lineDown, "one record down"},
    {&ExtendedKeys::up, lineUp, "one record up"},
    {&ExtendedKeys::pgUp, pageUp, "previous page"},
    {&ExtendedKeys::pgDn, pageDown, "next page"},
    {&ExtendedKeys::ctrlPgDn, lastPage, "last page"},
    {&ExtendedKeys::ctrlPgUp, firstPage, "first page"},
    {&ExtendedKeys::ins, toggleInsertMode, "toggle insert and overtype"},
    {&ExtendedKeys::del, deleteAtCursor, "delete the character under the cursor"},
    {&ExtendedKeys::shiftTab, moveToPreviousTab, "previous tab stop"},
};

struct ControlBinding {
    unsigned char code;
    Handler handler;
    const char* does;
};

void quickCommand(Editor& ed);

constexpr ControlBinding controlBindings[] = {
    {ctrl('J'), jumpToRecord, "jump to a record by number"},
    {ctrl('P'), armLiteralNext, "take the next control key as a character"},
    {control::escape, showCharacterCode, "show the code of the character under the cursor"},
    {ctrl('Y'), markRecordDeleted, "mark the record deleted"},
    {ctrl('K'), blockCommand, "reads a second key: Q, D or T"},
    {control::backspace, deleteBeforeCursor, "delete the character left of the cursor"},
    {control::tab, moveToNextTab, "next tab stop"},
    {ctrl('Q'), quickCommand, "reads a second key: F, U, C, N or P"},
    {ctrl('L'), findAgain, "find the last text again"},
    {ctrl('U'), undoChange, "undo the last change"},
};

// The second keys of Ctrl-Q, a prefix like Ctrl-K for the commands beyond the help line's.
struct QuickBinding {
    char letter;  // upper case; the key may come in either case or with Ctrl
    Handler handler;
    const char* does;
};

constexpr QuickBinding quickBindings[] = {
    {'F', findText, "find text or bytes"},
    {'U', redoChange, "redo what Ctrl-U undid"},
    {'C', nextCodePage, "show the records in the next code page"},
    {'N', nextField, "to the start of the next field"},
    {'P', previousField, "to the start of the previous field"},
};

// Any other second key, an extended one included, ends the turn.
void quickCommand(Editor& ed) {
    const char second = readSecondKey(ed);
    for (const QuickBinding& b : quickBindings) {
        if (b.letter == second) {
            b.handler(ed);
            return;
        }
    }
}

// The handlers that change the current row. The undo history keeps what each one changed.
struct RecordedEdit {
    Handler handler;
    ChangeKind kind;
};

constexpr RecordedEdit recordedEdits[] = {
    {typeCharacter, ChangeKind::typed},
    {typeGlyph, ChangeKind::typed},  // a glyph typed or pasted
    {deleteAtCursor, ChangeKind::deleteAt},
    {deleteBeforeCursor, ChangeKind::deleteBefore},
    {markRecordDeleted, ChangeKind::markDeleted},
};

void run(Editor& ed, Handler handler) {
    for (const RecordedEdit& e : recordedEdits) {
        if (e.handler == handler) {
            recordEdit(ed, handler, e.kind);
            return;
        }
    }
    handler(ed);
}

unsigned char firstByte(const std::string& key) {
    return key.empty() ? 0 : static_cast<unsigned char>(key[0]);
}

bool isByte(const std::string& key, unsigned char code) {
    return key.size() == 1 && firstByte(key) == code;
}

// Key texts are compared as unsigned bytes: every key from the blank up, 128-255 included, is
// typed; a control byte or an extended key (first byte 0) only after Ctrl-P. A glyph key is
// typed as its byte as if Ctrl-P came first, leaving an armed Ctrl-P armed.
void dispatchOneByteStage(Editor& ed) {
    EditorState& st = ed.state;
    if (isGlyphKey(st.lastKey)) {
        st.lastKey = std::string(1, char(glyphKeyByte(st.lastKey)));
        run(ed, typeGlyph);
        return;
    }
    if (firstByte(st.lastKey) >= ' ') {
        run(ed, typeCharacter);
        return;
    }
    if (st.literalNext == 1) {
        st.literalNext = 0;
        recordEdit(ed, typeCharacter, ChangeKind::literal);
        return;
    }
    for (const ControlBinding& b : controlBindings) {
        if (isByte(st.lastKey, b.code)) {
            run(ed, b.handler);
            return;
        }
    }
    // Anything else (Enter, Ctrl-L, a function key) is ignored.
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
        st.lastKey = ed.keys.right;
        dispatchKey(ed);
        return;
    }
    showPosition(ed);
    showField(ed);
    console.moveCursor(st.cursorRow, st.cursorColumn, 1);
    st.lastKey = waitForKey(console);
    if (firstByte(st.lastKey) < ' ') mapControlKey(ed);
    if (ed.leavingLoop || st.lastKey.empty()) return;  // empty: a refused Ctrl-B used it up
    dispatchKey(ed);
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

// Each test sees the key as the tests before it left it; no result is a key tested later.
void mapControlKey(Editor& ed) {
    std::string& key = ed.state.lastKey;
    for (const ControlMapping& m : controlMappings) {
        if (!isByte(key, m.code)) continue;
        key = m.becomes != nullptr ? ed.keys.*m.becomes : std::string(1, char(m.byte));
    }
    if (isByte(key, ctrl('B'))) returnToLengthPrompt(ed);
}

void dispatchKey(Editor& ed) {
    const std::string& key = ed.state.lastKey;
    if (key.size() == 2) {
        for (const ExtendedBinding& b : extendedBindings) {
            if (key == ed.keys.*b.key) {
                run(ed, b.handler);
                return;
            }
        }
    }
    dispatchOneByteStage(ed);
}

// The page is dropped unwritten: edits not yet written by a move are discarded, as the user
// asked, and the next editor start reads the page from the file again. The undo history goes
// with it: the next start may give the file another record length.
void returnToLengthPrompt(Editor& ed) {
    // Under a name that leads elsewhere, or nowhere, the length question would open another
    // file or none: refused as a write is, and the key is used up.
    if (!fileStillNamed(ed)) {
        ed.state.lastKey.clear();
        return;
    }
    ed.history.clear();
    ed.console.clearScreen();
    storeFileLength(ed.state, ed.dataFile.fileLength());
    ed.state.recordLengthText.clear();
    ed.dataFile.close();
    ed.leavingLoop = true;
}

}  // namespace recpad
