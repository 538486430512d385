// Moving along the current row. The window moves sideways in steps of 40 columns; at the two
// ends of a record the move goes on as Up or Down, so the vertical move runs in the same turn
// with the column this handler chose. The page buffer is never changed here.
#include "editor/horizontal.h"

#include "editor/vertical.h"
#include "editor/window.h"

namespace recpad {

namespace {

constexpr int tabWidth = 8;

// Keeps the state in step with the console cursor: a hand-over to Up or Down, and the length
// check it may run, take the column from the state.
void placeCursor(Editor& ed, int column) {
    EditorState& st = ed.state;
    st.cursorColumn = column;
    st.recordColumn = st.leftColumn + column - 1;
    ed.console.moveCursor(st.cursorRow, column);
}

// The smallest origin 1 + 40k whose window shows record column `column`.
int32_t originShowing(int32_t column) {
    int32_t left = 1;
    while (column - left > screenColumns - 1) left += windowStep;
    return left;
}

}  // namespace

void moveHome(Editor& ed) {
    ed.state.leftColumn = 1;
    redrawWindow(ed);
    placeCursor(ed, 1);
}

void moveEnd(Editor& ed) {
    EditorState& st = ed.state;
    auto length = int32_t(ed.page.row(st.cursorRow).size());
    if (length < st.leftColumn) {
        // The row ends left of the window: show its end from the smallest origin that does, or
        // column 1 of the record when the row is empty.
        st.leftColumn = originShowing(length);
    } else {
        while (length - st.leftColumn > screenColumns - 1) st.leftColumn += windowStep;
    }
    redrawWindow(ed);
    placeCursor(ed, length < 1 ? 1 : length - st.leftColumn + 1);
}

void moveLeft(Editor& ed) {
    EditorState& st = ed.state;
    if (st.cursorColumn > 1) {
        placeCursor(ed, st.cursorColumn - 1);
        return;
    }
    if (st.recordColumn > 1) {
        st.cursorColumn = 0;
        scrollWindowLeft(ed);
        st.recordColumn = st.leftColumn + st.cursorColumn - 1;
        return;
    }
    // At the start of the record: on to the last column of the record above.
    st.leftColumn = originShowing(st.recordLength);
    redrawWindow(ed);
    placeCursor(ed, st.recordLength - st.leftColumn + 1);
    lineUp(ed);
}

void moveRight(Editor& ed) {
    EditorState& st = ed.state;
    if (st.recordColumn >= st.recordLength) {
        // At (or, after insertions, beyond) the end of the record: on to the start of the next.
        st.leftColumn = 1;
        redrawWindow(ed);
        placeCursor(ed, 1);
        lineDown(ed);
        return;
    }
    if (st.cursorColumn < screenColumns) {
        placeCursor(ed, st.cursorColumn + 1);
        return;
    }
    st.cursorColumn = screenColumns + 1;
    scrollWindowRight(ed);
    st.recordColumn = st.leftColumn + st.cursorColumn - 1;
}

void moveToNextTab(Editor& ed) {
    EditorState& st = ed.state;
    int32_t stop = (st.recordColumn / tabWidth) * tabWidth + tabWidth;
    if (stop > st.recordLength) stop = st.recordLength;
    int column = stop - st.leftColumn + 1;
    if (column <= screenColumns) {
        placeCursor(ed, column);
        return;
    }
    st.cursorColumn = column;
    scrollWindowRight(ed);
    st.recordColumn = st.leftColumn + st.cursorColumn - 1;
}

void moveToRecordColumn(Editor& ed, int32_t column) {
    EditorState& st = ed.state;
    if (column < st.leftColumn || column > st.leftColumn + screenColumns - 1) {
        st.leftColumn = originShowing(column);
        redrawWindow(ed);
    }
    placeCursor(ed, column - st.leftColumn + 1);
}

void moveToPreviousTab(Editor& ed) {
    EditorState& st = ed.state;
    // Division truncates toward zero, so columns 1 to 14 all give a stop below 1.
    int32_t stop = ((st.recordColumn - (tabWidth - 1)) / tabWidth) * tabWidth;
    if (stop < 1) stop = 1;
    if (stop < st.leftColumn) {
        st.leftColumn -= windowStep;
        redrawWindow(ed);
    }
    placeCursor(ed, stop - st.leftColumn + 1);
}

}  // namespace recpad
