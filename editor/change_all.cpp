// The data file's records are changed block by block in the read-ahead buffer and written in
// place, each run of adjacent changed records with one write: a record is written whole or
// not at all. The page's rows are changed in the page, unwritten edits and all, and reach the
// file as any edit does. Every changed record's bytes before and after go into one record of
// patches, the undo step, until it would pass the history's limit: then the user says whether
// to go on without undo.
#include "editor/change_all.h"

#include <algorithm>
#include <span>
#include <string>

#include "editor/find_search.h"
#include "editor/page_buffer.h"
#include "editor/record_patches.h"
#include "editor/status_area.h"
#include "editor/undo.h"
#include "editor/window.h"

namespace recpad {

namespace {

constexpr const char* undoKind = "Ctrl-Q A";

struct Run {
    const RecordChanger& changer;
    ChangeCounts& counts;
    SearchProgress progress;
    RecordPatches patches;
    bool undoable = true;
};

// Y to go on without undo: the history, which could no longer be trusted across this change,
// is emptied.
bool goOnWithoutUndo(Editor& ed, Run& run) {
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    console.printText("Undo cannot hold more of this change.", true);
    console.printText("Go on without undo? (Y/N): ");
    Key key;
    do key = waitForKey(console);
    while (!(key.isByte() &&
             std::string_view("YyNn\x1b\x03").find(char(key.code)) != std::string_view::npos));
    leaveDialogue(ed);
    if (key.code != 'Y' && key.code != 'y') return false;
    run.undoable = false;
    run.patches.clear();
    ed.history.clear();
    return true;
}

// Records first to last of the file; the record a stop came before, or 0.
int64_t changeFileRecords(Editor& ed, Run& run, int64_t first, int64_t last) {
    const auto length = std::size_t(ed.state.recordLength);
    for (int64_t n = first; n <= last;) {
        if (!run.progress.goOn(n)) return n;
        const std::span<char> block = ed.dataFile.takeRecords(int32_t(n), int32_t(last - n + 1));
        BlockSink sink;
        sink.write = [&](std::size_t from, std::size_t count) {
            ed.dataFile.writeRecords(int32_t(n + int64_t(from)), block.data() + from * length,
                                     int32_t(count));
        };
        if (run.undoable)
            sink.keep = [&](std::size_t r, std::string_view before) {
                const std::string_view after(block.data() + r * length, length);
                return run.patches.add(int32_t(n + int64_t(r)), before, after, History::mostBytes);
            };
        const std::size_t done = changeBlock(run.changer, block, length, run.counts, sink);
        const bool full = done * length < block.size();
        n += int64_t(done);
        if (full && !goOnWithoutUndo(ed, run)) return n;
    }
    return 0;
}

// One row of the page; false when the undo record is full and the user stops there.
bool changeRow(Editor& ed, Run& run, int row, std::size_t from, std::size_t most) {
    std::string& text = ed.page.row(row);
    const std::string before = text;
    ChangeCounts of;
    if (!run.changer.changeRecord(text, of, from, most)) {
        run.counts.wouldLoseText += of.wouldLoseText;
        run.counts.inDeleted += of.inDeleted;
        return true;
    }
    const auto record = int32_t(int64_t{ed.state.topRecord} + row - 1);
    if (run.undoable && !run.patches.add(record, before, text, History::mostBytes)) {
        text = before;
        if (!goOnWithoutUndo(ed, run)) return false;
        run.changer.changeRecord(text, of = {}, from, most);
    }
    run.counts.changes += of.changes;
    run.counts.records += of.records;
    run.counts.wouldLoseText += of.wouldLoseText;
    run.counts.inDeleted += of.inDeleted;
    ed.page.flag(row) = true;
    ed.page.state(row) = ed.history.newState();
    return true;
}

int64_t changePageRows(Editor& ed, Run& run, const ChangeSpan& span) {
    const EditorState& st = ed.state;
    const int64_t first = std::max<int64_t>(span.first, st.topRecord);
    const int64_t last = std::min(span.last, lastOnPage(st));
    for (int64_t r = first; r <= last; ++r) {
        const std::size_t from = r == span.first ? span.from : 0;
        const std::size_t most = r == span.last ? span.most : SIZE_MAX;
        if (!changeRow(ed, run, int(r - st.topRecord + 1), from, most)) return r;
    }
    return 0;
}

int64_t changeSpan(Editor& ed, Run& run, const ChangeSpan& span) {
    const EditorState& st = ed.state;
    int64_t stopped = 0;
    if (span.first < st.topRecord)
        stopped =
            changeFileRecords(ed, run, span.first, std::min<int64_t>(span.last, st.topRecord - 1));
    if (stopped == 0) stopped = changePageRows(ed, run, span);
    if (stopped == 0 && span.last > lastOnPage(st))
        stopped = changeFileRecords(ed, run, std::max(span.first, lastOnPage(st) + 1), span.last);
    return stopped;
}

}  // namespace

ChangeAllEnd changeAll(Editor& ed, const RecordChanger& changer, const ChangeSpan& span,
                       ChangeCounts& counts) {
    Run run{changer, counts, SearchProgress(ed, "Changing"), {}, true};
    const ChangeAllEnd end{changeSpan(ed, run, span), run.undoable};
    if (run.undoable && !run.patches.empty()) keepManyRecords(ed, run.patches.take(), undoKind);
    blankMessageField(ed);
    redrawWindow(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
    return end;
}

}  // namespace recpad
