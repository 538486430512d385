// The search sees the page's rows as they stand, unwritten edits included, and the data file
// beyond them, mapped a window at a time (read in large blocks where it cannot be mapped). It
// writes nothing: only a hit outside the window moves it as a jump does, writing the page
// first. A long search shows how far it has come and stops at Esc or Ctrl-C.
#include "editor/find.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/search_progress.h"
#include "editor/status_area.h"
#include "editor/vertical.h"
#include "editor/window.h"
#include "files/record_map.h"
#include "records/find_scan.h"

namespace recpad {

namespace {

struct Outcome {
    enum class Kind { hit, notFound, cancelled } kind = Kind::notFound;
    int32_t record = 0;
    int32_t column = 0;  // the record column of the hit's first byte
};

Outcome hitAt(int64_t record, std::size_t offset) {
    return {Outcome::Kind::hit, int32_t(record), int32_t(offset + 1)};
}

// Record r of the page, as far as it lies within the record length.
std::string_view pageRecord(Editor& ed, int64_t r) {
    std::string_view row = ed.page.row(int(r - ed.state.topRecord + 1));
    return row.substr(0, std::size_t(ed.state.recordLength));
}

int64_t lastOnPage(const EditorState& st) {
    return std::min<int64_t>(int64_t{st.topRecord} + windowRows - 1, st.recordCount);
}

// Records of the data file and the hit among them that the scan found first or last.
struct Scanned {
    std::string_view records;
    std::size_t hit = RecordScanner::none;
};

// From record `next` on, as many records as one window of the map or one read gives: the map
// where it serves them, which copies nothing, else the file's read-ahead block.
Scanned scanFrom(Editor& ed, RecordMap& map, const RecordScanner& scan, int64_t next) {
    const auto most = int32_t(ed.state.recordCount - next + 1);
    const auto length = std::size_t(ed.state.recordLength);
    if (const std::string_view mapped = map.recordsFrom(int32_t(next), most); !mapped.empty()) {
        const std::size_t hit = scan.first(mapped, length);
        if (!map.cut()) return {mapped, hit};
    }
    const std::string_view block = ed.dataFile.readRecords(int32_t(next), most);
    return {block, scan.first(block, length)};
}

// From the cursor's own byte on, or with `pastCursor` from the byte after it.
Outcome searchForward(Editor& ed, RecordScanner& scan, bool pastCursor) {
    const EditorState& st = ed.state;
    const int64_t cursorRecord = int64_t{st.topRecord} + st.cursorRow - 1;
    const auto fromCursor = std::size_t(st.recordColumn - (pastCursor ? 0 : 1));
    for (int64_t r = cursorRecord; r <= lastOnPage(st); ++r) {
        const std::string_view row = pageRecord(ed, r);
        const std::size_t from = r == cursorRecord ? fromCursor : 0;
        const std::size_t at = scan.first(row, row.size(), from);
        if (at != RecordScanner::none) return hitAt(r, at);
    }
    const auto length = std::size_t(st.recordLength);
    SearchProgress progress(ed);
    RecordMap map(ed.dataFile);
    for (int64_t next = lastOnPage(st) + 1; next <= st.recordCount;) {
        if (!progress.goOn(next)) return {Outcome::Kind::cancelled};
        const Scanned block = scanFrom(ed, map, scan, next);
        if (block.hit != RecordScanner::none)
            return hitAt(next + int64_t(block.hit / length), block.hit % length);
        next += int64_t(block.records.size() / length);
    }
    return {};
}

// Whole records that end with record `end`, as many as one read of the file gives. Reads that
// go backwards are not read ahead in large blocks, so `want` learns what one read gives.
std::string_view readEndingWith(Editor& ed, int64_t end, int64_t& want, int64_t& first) {
    const int64_t length = ed.state.recordLength;
    for (;;) {
        first = std::max<int64_t>(1, end - want + 1);
        const std::string_view block =
            ed.dataFile.readRecords(int32_t(first), int32_t(end - first + 1));
        const int64_t got = int64_t(block.size()) / length;
        if (first + got - 1 >= end) return block;
        want = got;
    }
}

// The same for records that end with record `end`, the first of them `first`.
Scanned scanEndingWith(Editor& ed, RecordMap& map, const RecordScanner& scan, int64_t end,
                       int64_t& want, int64_t& first) {
    const auto length = std::size_t(ed.state.recordLength);
    int32_t mappedFirst = 0;
    const std::string_view mapped = map.recordsEndingWith(int32_t(end), INT32_MAX, mappedFirst);
    if (!mapped.empty()) {
        const std::size_t hit = scan.last(mapped, length, mapped.size());
        first = mappedFirst;
        if (!map.cut()) return {mapped, hit};
    }
    const std::string_view block = readEndingWith(ed, end, want, first);
    return {block, scan.last(block, length, block.size())};
}

Outcome searchBackward(Editor& ed, RecordScanner& scan) {
    const EditorState& st = ed.state;
    const int64_t cursorRecord = int64_t{st.topRecord} + st.cursorRow - 1;
    for (int64_t r = std::min(cursorRecord, lastOnPage(st)); r >= st.topRecord; --r) {
        const std::string_view row = pageRecord(ed, r);
        const std::size_t before =
            r == cursorRecord ? std::size_t(st.recordColumn - 1) : row.size();
        const std::size_t at = scan.last(row, row.size(), before);
        if (at != RecordScanner::none) return hitAt(r, at);
    }
    const auto length = std::size_t(st.recordLength);
    SearchProgress progress(ed);
    RecordMap map(ed.dataFile);
    int64_t want = int64_t{2048} * 1024 / st.recordLength + 1;
    for (int64_t end = int64_t{st.topRecord} - 1; end >= 1;) {
        if (!progress.goOn(end)) return {Outcome::Kind::cancelled};
        int64_t first = 0;
        const Scanned block = scanEndingWith(ed, map, scan, end, want, first);
        if (block.hit != RecordScanner::none)
            return hitAt(first + int64_t(block.hit / length), block.hit % length);
        end = first - 1;
    }
    return {};
}

// The bell and the reason in the message field; nothing moves.
void refuseFind(Editor& ed, std::string_view why) {
    ed.console.bell();
    showMessage(ed, why);
}

// The smallest move of the window in its steps that shows record column `column`.
int32_t originShowing(int32_t left, int32_t column) {
    while (column < left) left -= windowStep;
    while (column > left + screenColumns - 1) left += windowStep;
    return left;
}

void showHit(Editor& ed, const Outcome& hit) {
    EditorState& st = ed.state;
    const int32_t left = originShowing(st.leftColumn, hit.column);
    if (hit.record >= st.topRecord && hit.record <= lastOnPage(st)) {
        blankMessageField(ed);
        st.cursorRow = hit.record - st.topRecord + 1;
        if (left != st.leftColumn) {
            st.leftColumn = left;
            redrawWindow(ed);
        }
    } else {
        const int32_t oldLeft = st.leftColumn;
        st.leftColumn = left;
        if (!showRecordOnTop(ed, hit.record)) {
            st.leftColumn = oldLeft;  // nothing was redrawn: the refusal moved only the cursor
            return;
        }
        st.cursorRow = 1;
    }
    st.cursorColumn = hit.column - st.leftColumn + 1;
    ed.console.moveCursor(st.cursorRow, st.cursorColumn);
}

// Forward, a find starts at the cursor; its repeat after the cursor, where the hit before left
// it, so that it moves on.
void runFind(Editor& ed, const FindRequest& request, bool again) {
    if (request.firstColumn > ed.state.recordLength) {
        refuseFind(ed, "Columns past the record end");
        return;
    }
    RecordScanner scan(request);
    const Outcome found =
        request.backward ? searchBackward(ed, scan) : searchForward(ed, scan, again);
    switch (found.kind) {
        case Outcome::Kind::hit:
            showHit(ed, found);
            break;
        case Outcome::Kind::notFound:
            ed.console.bell();
            showMessage(ed, "Not found");
            break;
        case Outcome::Kind::cancelled:
            showMessage(ed, "Cancelled");
            break;
    }
}

// The text and options as a request; nothing, with the reason shown, when they make none.
std::optional<FindRequest> requestOf(Editor& ed, const std::string& text,
                                     const std::string& options) {
    std::optional<FindRequest> request = parseFindOptions(options);
    if (!request) {
        refuseFind(ed, "Bad options");
    } else if (!takeFindText(*request, text)) {
        refuseFind(ed, "Bad hex digits");
        request.reset();
    }
    return request;
}

}  // namespace

// Esc or Ctrl-C at either prompt leaves with nothing done, the last find kept for Ctrl-L.
void findText(Editor& ed) {
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    const std::optional<std::string> text = askInDialogue(ed, "Find: ");
    if (!text) return;
    std::optional<std::string> options;
    if (!text->empty()) {
        options = askInDialogue(ed, "Options (B=back U=any case X=hex n-m=columns): ");
        if (!options) return;
    }
    leaveDialogue(ed);
    if (text->empty()) return;
    const std::optional<FindRequest> request = requestOf(ed, *text, *options);
    if (!request) return;
    ed.lastFind = *request;
    runFind(ed, *ed.lastFind, false);
}

void findAgain(Editor& ed) {
    if (!ed.lastFind) {
        ed.console.bell();
        return;
    }
    runFind(ed, *ed.lastFind, true);
}

}  // namespace recpad
