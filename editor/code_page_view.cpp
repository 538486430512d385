// Stepping through the code pages changes only how the records look and how typed characters
// become bytes; no row is modified and the file is not touched.
#include "editor/code_page_view.h"

#include "editor/page_buffer.h"
#include "editor/status_area.h"
#include "editor/window.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

// An unedited past-end row shows PAST EOF in the page it is read in.
void refillPastEndRows(Editor& ed) {
    for (int row = 1; row <= windowRows; ++row) {
        bool pastEnd = int64_t{ed.state.topRecord} + row - 1 > ed.state.recordCount;
        if (pastEnd && !ed.page.flag(row))
            ed.page.row(row) = pastEndText(ed.state.recordLength, ed.codePage);
    }
}

}  // namespace

// A character code on show belonged to the page left, so the message field is blanked.
void nextCodePage(Editor& ed) {
    ed.codePage = (ed.codePage + 1) % codePageCount();
    refillPastEndRows(ed);
    redrawWindow(ed);
    showCodePageName(ed);
    blankMessageField(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
}

}  // namespace recpad
