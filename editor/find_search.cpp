// The data file beyond the page is mapped a window at a time (read in large blocks where it
// cannot be mapped); the records the page holds are looked at in the page only. Nothing here
// writes, but a hit outside the window moves it as a jump does, writing the page first.
#include "editor/find_search.h"

#include <algorithm>
#include <string>

#include "editor/status_area.h"
#include "editor/vertical.h"
#include "editor/window.h"
#include "files/record_map.h"

namespace recpad {

namespace {

using Clock = std::chrono::steady_clock;

Outcome hitAt(int64_t record, std::size_t offset) {
    return {Outcome::Kind::hit, int32_t(record), int32_t(offset + 1)};
}

// Records of the data file and the hit among them that the scan found first or last.
struct Scanned {
    std::string_view records;
    std::size_t hit = RecordScanner::none;
};

// From record `next` to record `last`, as many records as one window of the map or one read
// gives: the map where it serves them, which copies nothing, else the file's read-ahead block.
Scanned scanFrom(Editor& ed, RecordMap& map, const RecordScanner& scan, int64_t next,
                 int64_t last) {
    const auto most = int32_t(last - next + 1);
    const auto length = std::size_t(ed.state.recordLength);
    if (const std::string_view mapped = map.recordsFrom(int32_t(next), most); !mapped.empty()) {
        const std::size_t hit = scan.first(mapped, length);
        if (!map.cut()) return {mapped, hit};
    }
    const std::string_view block = ed.dataFile.readRecords(int32_t(next), most);
    return {block, scan.first(block, length)};
}

// Records first to last of the data file, whatever the page holds of them.
Outcome fileForward(Editor& ed, const RecordScanner& scan, int64_t first, int64_t last,
                    SearchProgress& progress) {
    const auto length = std::size_t(ed.state.recordLength);
    RecordMap map(ed.dataFile);
    for (int64_t next = first; next <= last;) {
        if (!progress.goOn(next)) return {Outcome::Kind::cancelled};
        const Scanned block = scanFrom(ed, map, scan, next, last);
        if (block.hit != RecordScanner::none)
            return hitAt(next + int64_t(block.hit / length), block.hit % length);
        next += int64_t(block.records.size() / length);
    }
    return {};
}

// Whole records that end with record `end` and start at `lowest` or later, as many as one read
// of the file gives. Reads that go backwards are not read ahead in large blocks, so `want`
// learns what one read gives.
std::string_view readEndingWith(Editor& ed, int64_t end, int64_t lowest, int64_t& want,
                                int64_t& first) {
    const int64_t length = ed.state.recordLength;
    for (;;) {
        first = std::max<int64_t>(lowest, end - want + 1);
        const std::string_view block =
            ed.dataFile.readRecords(int32_t(first), int32_t(end - first + 1));
        const int64_t got = int64_t(block.size()) / length;
        if (first + got - 1 >= end) return block;
        want = got;
    }
}

struct Backward {
    int64_t lowest;  // the first record the scan may look at
    int64_t want;    // records one read is asked for
};

// The same for records that end with record `end`, the first of them `first`.
Scanned scanEndingWith(Editor& ed, RecordMap& map, const RecordScanner& scan, int64_t end,
                       Backward& range, int64_t& first) {
    const auto length = std::size_t(ed.state.recordLength);
    int32_t mappedFirst = 0;
    const std::string_view mapped =
        map.recordsEndingWith(int32_t(end), int32_t(end - range.lowest + 1), mappedFirst);
    if (!mapped.empty()) {
        const std::size_t hit = scan.last(mapped, length, mapped.size());
        first = mappedFirst;
        if (!map.cut()) return {mapped, hit};
    }
    const std::string_view block = readEndingWith(ed, end, range.lowest, range.want, first);
    return {block, scan.last(block, length, block.size())};
}

Outcome fileBackward(Editor& ed, const RecordScanner& scan, int64_t last, int64_t lowest,
                     SearchProgress& progress) {
    const auto length = std::size_t(ed.state.recordLength);
    RecordMap map(ed.dataFile);
    Backward range{lowest, int64_t{2048} * 1024 / ed.state.recordLength + 1};
    for (int64_t end = last; end >= lowest;) {
        if (!progress.goOn(end)) return {Outcome::Kind::cancelled};
        int64_t first = 0;
        const Scanned block = scanEndingWith(ed, map, scan, end, range, first);
        if (block.hit != RecordScanner::none)
            return hitAt(first + int64_t(block.hit / length), block.hit % length);
        end = first - 1;
    }
    return {};
}

// The smallest move of the window in its steps that shows record column `column`.
int32_t originShowing(int32_t left, int32_t column) {
    while (column < left) left -= windowStep;
    while (column > left + screenColumns - 1) left += windowStep;
    return left;
}

}  // namespace

std::string_view pageRecord(Editor& ed, int64_t r) {
    std::string_view row = ed.page.row(int(r - ed.state.topRecord + 1));
    return row.substr(0, std::size_t(ed.state.recordLength));
}

int64_t lastOnPage(const EditorState& st) {
    return std::min<int64_t>(int64_t{st.topRecord} + windowRows - 1, st.recordCount);
}

int pageRowOf(const EditorState& st, int64_t r) {
    return r >= st.topRecord && r <= lastOnPage(st) ? int(r - st.topRecord + 1) : 0;
}

Outcome searchForward(Editor& ed, const RecordScanner& scan, int64_t record, std::size_t from) {
    const EditorState& st = ed.state;
    SearchProgress progress(ed, "Searching");
    if (record < st.topRecord) {
        const Outcome before = fileForward(ed, scan, record, st.topRecord - 1, progress);
        if (before.kind != Outcome::Kind::notFound) return before;
    }
    for (int64_t r = std::max<int64_t>(record, st.topRecord); r <= lastOnPage(st); ++r) {
        const std::string_view row = pageRecord(ed, r);
        const std::size_t at = scan.first(row, row.size(), r == record ? from : 0);
        if (at != RecordScanner::none) return hitAt(r, at);
    }
    return fileForward(ed, scan, std::max(record, lastOnPage(st) + 1), st.recordCount, progress);
}

Outcome searchBackward(Editor& ed, const RecordScanner& scan, int64_t record, std::size_t before) {
    const EditorState& st = ed.state;
    SearchProgress progress(ed, "Searching");
    if (record > lastOnPage(st)) {
        const Outcome after = fileBackward(ed, scan, record, lastOnPage(st) + 1, progress);
        if (after.kind != Outcome::Kind::notFound) return after;
    }
    for (int64_t r = std::min(record, lastOnPage(st)); r >= st.topRecord; --r) {
        const std::string_view row = pageRecord(ed, r);
        const std::size_t at = scan.last(row, row.size(), r == record ? before : row.size());
        if (at != RecordScanner::none) return hitAt(r, at);
    }
    return fileBackward(ed, scan, std::min<int64_t>(record, st.topRecord - 1), 1, progress);
}

bool showHit(Editor& ed, const Outcome& hit) {
    EditorState& st = ed.state;
    const int32_t left = originShowing(st.leftColumn, hit.column);
    if (pageRowOf(st, hit.record) != 0) {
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
            return false;
        }
        st.cursorRow = 1;
    }
    st.cursorColumn = hit.column - st.leftColumn + 1;
    ed.console.moveCursor(st.cursorRow, st.cursorColumn);
    return true;
}

}  // namespace recpad
