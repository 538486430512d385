// The twenty rows between the data file and the window. Rows reach the file only here, each
// fitted to the record length, and only the records the window shows are ever read, so moving
// about a file of any size stays cheap.
#include "editor/page_buffer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "editor/status_area.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

// 64-bit: near the last record of a huge file topRecord + 19 passes the 32-bit range.
int64_t recordOfRow(const Editor& ed, int row) {
    return int64_t{ed.state.topRecord} + row - 1;
}

// A past-end row never shows what the file holds there: a partial record stays hidden.
void fillRow(Editor& ed, int row) {
    int64_t n = recordOfRow(ed, row);
    if (n <= ed.state.recordCount) {
        ed.dataFile.readRecord(int32_t(n));
        ed.page.row(row) = ed.dataFile.buffer();
    } else {
        ed.page.row(row) = pastEndText(ed.state.recordLength, ed.codePage);
    }
    ed.page.flag(row) = false;
    ed.page.state(row) = ed.page.fileState(row) = ed.history.newState();
    ed.page.restore(row).clear();
}

void writeRow(Editor& ed, int row) {
    PageBuffer& page = ed.page;
    // Cut or padded to the record as it goes in.
    ed.dataFile.fillBuffer(page.restore(row).empty() ? page.row(row) : page.restore(row));
    ed.dataFile.writeRecord(int32_t(recordOfRow(ed, row)));
    page.fileState(row) = page.state(row);
}

// A past-end row 20 has no record to go to while the rows before it are not in the file.
bool lastRowWrittenOnShiftBack(Editor& ed) {
    return ed.page.flag(windowRows) && recordOfRow(ed, windowRows) <= ed.state.recordCount;
}

bool anyRowModified(Editor& ed) {
    for (int row = 1; row <= windowRows; ++row)
        if (ed.page.flag(row)) return true;
    return false;
}

}  // namespace

// Each page load and shift reads the file afresh: another program may have changed it while
// the user looked at the page.
void loadPage(Editor& ed) {
    ed.dataFile.forgetReadAhead();
    for (int row = 1; row <= windowRows; ++row) fillRow(ed, row);
}

// A flagged past-end row is written too: that is how a file with no whole record gets its first.
void flushPage(Editor& ed, bool clearFlags) {
    for (int row = 1; row <= windowRows; ++row) {
        if (ed.page.flag(row)) writeRow(ed, row);
        if (clearFlags) ed.page.flag(row) = false;
    }
}

void shiftPageForward(Editor& ed) {
    PageBuffer& page = ed.page;
    if (page.flag(1)) writeRow(ed, 1);
    ++ed.state.topRecord;
    ed.dataFile.forgetReadAhead();
    std::rotate(page.rows.begin(), page.rows.begin() + 1, page.rows.end());
    fillRow(ed, windowRows);
}

void shiftPageBack(Editor& ed) {
    PageBuffer& page = ed.page;
    if (lastRowWrittenOnShiftBack(ed)) {
        fitLeavingRow(ed, windowRows);
        writeRow(ed, windowRows);
    }
    std::rotate(page.rows.rbegin(), page.rows.rbegin() + 1, page.rows.rend());
    --ed.state.topRecord;
    ed.dataFile.forgetReadAhead();
    fillRow(ed, 1);
}

void fitLeavingRow(Editor& ed, int row) {
    std::string& text = ed.page.row(row);
    if (text.size() == std::size_t(ed.state.recordLength)) return;
    std::string fitted = fitToRecord(text, ed.state.recordLength);
    ed.history.rowFitted(ed.page.state(row), int32_t(recordOfRow(ed, row)), text, fitted);
    text = std::move(fitted);
}

int checkLineLengths(Editor& ed) {
    blankMessageField(ed);
    int wrong = 0;
    for (int row = 1; row <= windowRows && wrong == 0; ++row)
        if (ed.page.row(row).size() != std::size_t(ed.state.recordLength)) wrong = row;
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
    return wrong;
}

void reportWrongLength(Editor& ed, int row) {
    Console& console = ed.console;
    console.bell();
    console.moveCursor(messageRow, messageColumn);
    console.printText("LENGTH=");
    console.printNumber(int32_t(ed.page.row(row).size()));
    console.moveCursor(row, ed.state.cursorColumn);
}

bool fileStillNamed(Editor& ed) {
    const RecordFile::NameState name = ed.dataFile.nameState();
    if (name == RecordFile::NameState::same) return true;
    ed.console.bell();
    showMessage(ed, name == RecordFile::NameState::removed ? "FILE REMOVED" : "FILE REPLACED");
    return false;
}

bool leavingRowsMayBeWritten(Editor& ed, Leaving leaving) {
    bool writes = false;
    switch (leaving) {
        case Leaving::page:
            writes = anyRowModified(ed);
            break;
        case Leaving::firstRow:
            writes = ed.page.flag(1);
            break;
        case Leaving::lastRow:
            writes = lastRowWrittenOnShiftBack(ed);
            break;
    }
    return !writes || fileStillNamed(ed);
}

}  // namespace recpad
