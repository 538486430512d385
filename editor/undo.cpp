// An undo or a redo is itself an edit of the page: it brings the change's record into the
// window, puts the row back as it was, and leaves the writing to the page buffer, as any edit
// does. The states the page buffer keeps per row tell whether the file still holds what the
// row goes back to; if it does not, the row is marked modified so that the file follows.
#include "editor/undo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/page_buffer.h"
#include "editor/record_patches.h"
#include "editor/status_area.h"
#include "editor/window.h"

namespace recpad {

namespace {

int64_t recordOfRow(const Editor& ed, int row) {
    return int64_t{ed.state.topRecord} + row - 1;
}

// What the file holds under a row past its end: the bytes an undo back to "PAST EOF" puts
// there again. A file that cannot be read keeps what the last write left.
std::string fileBytesUnder(Editor& ed, int32_t record) {
    if (!ed.dataFile.canRead()) return {};
    ed.dataFile.readRecord(record);
    return ed.dataFile.buffer();
}

// The window row of the record, brought into the window first as a jump brings it: the page is
// written, and the record shown on row 1. A row of the wrong length does not stop it, as it
// would stop a jump: the history holds the change that made it so, which could not be undone
// past otherwise; the row leaves fitted and undoing that change gives back every byte. 0 when
// the page may not be written, refused as a jump is.
int bringIntoWindow(Editor& ed, int32_t record, bool& moved) {
    const int64_t row = int64_t{record} - ed.state.topRecord + 1;
    moved = row < 1 || row > windowRows;
    if (!moved) return int(row);
    if (!leavingRowsMayBeWritten(ed, Leaving::page)) return 0;
    for (int r = 1; r <= windowRows; ++r)
        if (ed.page.flag(r)) fitLeavingRow(ed, r);
    flushPage(ed, true);
    ed.state.topRecord = record;
    loadPage(ed);
    return 1;
}

// The window as it stood before the change, the row repainted, and what was done said.
void showStep(Editor& ed, int row, const Change& change, bool moved, const std::string& what) {
    EditorState& st = ed.state;
    const bool scrolled = st.leftColumn != change.leftColumn;
    st.leftColumn = change.leftColumn;
    st.cursorColumn = change.cursorColumn;
    st.cursorRow = row;
    if (moved || scrolled)
        redrawWindow(ed);
    else
        repaintRow(ed, row);
    ed.console.moveCursor(row, st.cursorColumn);
    showMessage(ed, what);
}

std::string stepText(const char* done, const Change& change, std::size_t left) {
    return std::string(done) + ": " + change.kind + ", " + std::to_string(left) + " left";
}

void refuse(Editor& ed, const char* why) {
    ed.console.bell();
    showMessage(ed, why);
}

// A change of many records goes back or forth where each record now is, the window staying.
bool stepManyRecords(Editor& ed, const Change& change, bool undo) {
    if (!fileStillNamed(ed)) return false;
    applyRecordPatches(ed, change.bytes, undo);
    ed.state.leftColumn = change.leftColumn;
    ed.state.cursorColumn = change.cursorColumn;
    redrawWindow(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
    return true;
}

}  // namespace

EditStart startEdit(const Editor& ed, int row) {
    return {ed.page.rows[std::size_t(row - 1)].text, ed.page.rows[std::size_t(row - 1)].modified,
            ed.state.leftColumn, ed.state.cursorColumn};
}

void recordEdit(Editor& ed, void (*edit)(Editor&), const char* kind) {
    const int row = ed.state.cursorRow;
    const EditStart start = startEdit(ed, row);
    edit(ed);
    keepRowEdit(ed, row, start, kind);
}

void keepRowEdit(Editor& ed, int row, const EditStart& start, const char* kind) {
    const EditorState& st = ed.state;
    PageBuffer& page = ed.page;
    if (page.row(row) == start.before && page.flag(row) == start.flagBefore) return;  // a bell
    Change change;
    change.leftColumn = start.leftColumn;
    change.cursorColumn = uint8_t(start.cursorColumn);
    change.kind = kind;
    change.flagBefore = start.flagBefore;
    change.before = page.state(row);
    change.record = int32_t(recordOfRow(ed, row));
    change.wholeRow = change.record > st.recordCount;
    std::string fileBytes;
    if (change.wholeRow && page.state(row) == page.fileState(row))
        fileBytes = fileBytesUnder(ed, change.record);
    describeChange(change, start.before, page.row(row), fileBytes);
    page.state(row) = ed.history.add(std::move(change));
    page.restore(row).clear();
    if (ed.history.tellDropped()) showMessage(ed, "Oldest undo steps dropped");
}

void keepManyRecords(Editor& ed, std::string patches, const char* kind) {
    Change change;
    change.leftColumn = ed.state.leftColumn;
    change.cursorColumn = uint8_t(ed.state.cursorColumn);
    change.kind = kind;
    change.manyRecords = true;
    change.bytes = std::move(patches);
    change.removed = uint32_t(std::min<std::size_t>(change.bytes.size(), UINT32_MAX));
    ed.history.add(std::move(change));
    if (ed.history.tellDropped()) showMessage(ed, "Oldest undo steps dropped");
}

void undoChange(Editor& ed) {
    History& history = ed.history;
    if (history.undoable() == 0) {
        refuse(ed, "Nothing to undo");
        return;
    }
    const Change& change = history.nextUndo();
    if (change.manyRecords) {
        if (!stepManyRecords(ed, change, true)) return;
        history.stepBack();
        showMessage(ed, stepText("Undone", change, history.undoable()));
        return;
    }
    bool moved = false;
    const int row = bringIntoWindow(ed, change.record, moved);
    if (row == 0) return;
    PageBuffer& page = ed.page;
    undoBytes(change, page.row(row));
    page.flag(row) = change.flagBefore || page.fileState(row) != change.before;
    page.state(row) = change.before;
    page.restore(row) = change.fileBytes();
    history.stepBack();
    showStep(ed, row, change, moved, stepText("Undone", change, history.undoable()));
}

void redoChange(Editor& ed) {
    History& history = ed.history;
    if (history.redoable() == 0) {
        refuse(ed, "Nothing to redo");
        return;
    }
    const Change& change = history.nextRedo();
    if (change.manyRecords) {
        if (!stepManyRecords(ed, change, false)) return;
        history.stepForward();
        showMessage(ed, stepText("Redone", change, history.redoable()));
        return;
    }
    bool moved = false;
    const int row = bringIntoWindow(ed, change.record, moved);
    if (row == 0) return;
    PageBuffer& page = ed.page;
    redoBytes(change, page.row(row));
    page.flag(row) = true;
    page.state(row) = change.token;
    page.restore(row).clear();
    history.stepForward();
    showStep(ed, row, change, moved, stepText("Redone", change, history.redoable()));
}

}  // namespace recpad
