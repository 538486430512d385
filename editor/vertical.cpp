// Moving between records and pages. Rows leave the page buffer only after the length check has
// passed; a page move writes the modified rows before it reads the new page, and reads only the
// twenty records it shows. None of these moves changes leftColumn or cursorColumn.
#include "editor/vertical.h"

#include <cstdint>
#include <string>

#include "editor/page_buffer.h"
#include "editor/status_area.h"
#include "editor/window.h"
#include "text/number.h"

namespace recpad {

namespace {

void placeCursor(Editor& ed, int row) {
    ed.state.cursorRow = row;
    ed.console.moveCursor(row, ed.state.cursorColumn);
}

// The checks that precede every page move: true when the page may leave the buffer.
bool pageMayLeave(Editor& ed) {
    int wrong = checkLineLengths(ed);
    if (wrong == 0) return leavingRowsMayBeWritten(ed, Leaving::page);
    reportWrongLength(ed, wrong);
    return false;
}

// Writes the modified rows, then shows the page that starts at `top`.
void showPageAt(Editor& ed, int32_t top) {
    flushPage(ed, true);
    ed.state.topRecord = top;
    loadPage(ed);
    redrawWindow(ed);
}

}  // namespace

void lineDown(Editor& ed) {
    EditorState& st = ed.state;
    // In 64 bits: the cursor may stand on record 2147483647.
    if (int64_t{st.topRecord} + st.cursorRow > st.recordCount) {
        ed.console.bell();
        return;
    }
    if (st.cursorRow < windowRows) {
        placeCursor(ed, st.cursorRow + 1);
        return;
    }
    // Only row 1 leaves the buffer; a wrong row elsewhere moves up with the window.
    if (checkLineLengths(ed) == 1) {
        reportWrongLength(ed, 1);
        return;
    }
    if (!leavingRowsMayBeWritten(ed, Leaving::firstRow)) return;
    shiftPageForward(ed);
    redrawWindow(ed);
    placeCursor(ed, windowRows);
}

void lineUp(Editor& ed) {
    EditorState& st = ed.state;
    if (st.cursorRow > 1) {
        placeCursor(ed, st.cursorRow - 1);
        return;
    }
    if (st.topRecord == 1) {
        ed.console.bell();
        return;
    }
    // Refused only when row 20 is the first wrong row; otherwise it leaves the buffer fitted.
    if (checkLineLengths(ed) == windowRows) {
        reportWrongLength(ed, windowRows);
        return;
    }
    if (!leavingRowsMayBeWritten(ed, Leaving::lastRow)) return;
    shiftPageBack(ed);
    redrawWindow(ed);
    placeCursor(ed, 1);
}

void pageUp(Editor& ed) {
    EditorState& st = ed.state;
    if (st.topRecord == 1) {
        ed.console.bell();
        return;
    }
    if (!pageMayLeave(ed)) return;
    int32_t top = st.topRecord - windowRows;
    showPageAt(ed, top < 1 ? 1 : top);
    placeCursor(ed, st.cursorRow);
}

void pageDown(Editor& ed) {
    EditorState& st = ed.state;
    if (int64_t{st.topRecord} + windowRows - 1 >= st.recordCount) {
        ed.console.bell();
        return;
    }
    if (!pageMayLeave(ed)) return;
    int32_t top = st.topRecord + windowRows;
    // The cursor keeps its row unless that row would be past the end: then it rises to the last
    // record, so it never stands on a row that is not in the file.
    int row = st.cursorRow;
    while (int64_t{top} + row - 1 > st.recordCount) --row;
    showPageAt(ed, top);
    placeCursor(ed, row);
}

void firstPage(Editor& ed) {
    if (!pageMayLeave(ed)) return;
    showPageAt(ed, 1);
    placeCursor(ed, ed.state.cursorRow);
}

void lastPage(Editor& ed) {
    if (!pageMayLeave(ed)) return;
    int32_t top = ed.state.recordCount - (windowRows - 1);
    showPageAt(ed, top < 1 ? 1 : top);
    placeCursor(ed, ed.state.cursorRow);
}

void jumpToRecord(Editor& ed) {
    EditorState& st = ed.state;
    // An earlier refused jump leaves its echo in the field; clear it so the new echo is all
    // that follows the prompt.
    blankMessageField(ed);
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText("Jump to record #: ");
    double wanted = numberValue(ed.console.readLine(""));
    // Compared as typed: 50.4 is refused in a file of 50 records, though it rounds to 50.
    if (!(wanted >= 1 && wanted <= st.recordCount)) {
        ed.console.bell();
        placeCursor(ed, st.cursorRow);
        return;
    }
    // The check blanks the field, echo and all.
    if (showRecordOnTop(ed, toInteger(wanted))) placeCursor(ed, 1);
}

bool showRecordOnTop(Editor& ed, int32_t top) {
    if (!pageMayLeave(ed)) return false;
    showPageAt(ed, top);
    return true;
}

}  // namespace recpad
