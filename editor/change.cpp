// The change finds as the find does, from the cursor. Asking, it stands on each hit and takes
// Y, N, A or Q; a Y is an edit of the row, one undo step per hit, and A goes on as a change
// without asking, which is one undo step for all it changes. A hit that cannot be changed (in
// a deleted record, or one whose columns would lose text) is counted and passed by unasked.
#include "editor/change.h"

#include <optional>
#include <string>

#include "editor/change_all.h"
#include "editor/find.h"
#include "editor/find_search.h"
#include "editor/page_buffer.h"
#include "editor/status_area.h"
#include "editor/undo.h"
#include "editor/window.h"

namespace recpad {

namespace {

constexpr const char* optionsPrompt =
    "Options (B=back U=any case X=hex n-m=columns G=global N=no ask): ";

std::string countsLine(const ChangeCounts& counts) {
    return std::to_string(counts.changes) + " changes in " + std::to_string(counts.records) +
           " records";
}

// Why hits were left as they were, or nothing.
std::string leftLine(const ChangeCounts& counts) {
    std::string line;
    if (counts.wouldLoseText > 0)
        line = std::to_string(counts.wouldLoseText) + " whose columns would lose text";
    if (counts.inDeleted > 0)
        line +=
            (line.empty() ? "" : ", ") + std::to_string(counts.inDeleted) + " in deleted records";
    return line.empty() ? line : "Left unchanged: " + line;
}

// The counts on rows 22-24 until a key; a stop says the record it came before.
void reportChange(Editor& ed, const ChangeCounts& counts, const ChangeAllEnd& end, bool asked) {
    if (counts.found() == 0 && end.stoppedAt == 0 && !asked) {
        refuseFind(ed, "Not found");
        return;
    }
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    std::string first = countsLine(counts);
    if (end.stoppedAt != 0)
        first = "Stopped before record " + std::to_string(end.stoppedAt) + ": " + first;
    if (!end.undoable) first += ", without undo";
    console.printText(first, true);
    if (const std::string left = leftLine(counts); !left.empty()) console.printText(left, true);
    console.printText("Press any key to continue: ");
    waitForKey(console);
    leaveDialogue(ed);
}

// Where an asking change has come to: the record of the hit before and the scan's pass in
// its bytes as the change left them.
struct Walk {
    ChangeCounts counts;
    int64_t record = 0;
    std::size_t byte = 0;
    int64_t current = 0;  // the record of the hit before, whose pass goes on; 0: none
    std::string bytes;    // that record's bytes
    RecordChanger::Pass pass;
    bool changedCurrent = false;
    bool asked = false;  // a hit was asked about
};

std::string recordBytes(Editor& ed, int64_t record) {
    if (pageRowOf(ed.state, record) != 0) return std::string(pageRecord(ed, record));
    ed.dataFile.readRecord(int32_t(record));
    return ed.dataFile.buffer();
}

void takeRecord(Editor& ed, Walk& walk, const Outcome& hit) {
    walk.current = hit.record;
    walk.bytes = recordBytes(ed, hit.record);
    walk.pass = {std::size_t(hit.column - 1), 0};
    walk.changedCurrent = false;
}

Outcome nextForward(Editor& ed, const RecordChanger& changer, const RecordScanner& scan,
                    Walk& walk) {
    if (walk.current != 0) {
        const std::size_t at = changer.hitIn(walk.bytes, walk.pass);
        if (at != RecordChanger::none)
            return {Outcome::Kind::hit, int32_t(walk.current), int32_t(at + 1)};
        walk.record = walk.current + 1;
        walk.byte = 0;
        walk.current = 0;
        if (walk.record > ed.state.recordCount) return {};
    }
    const Outcome hit = searchForward(ed, scan, walk.record, walk.byte);
    if (hit.kind == Outcome::Kind::hit) takeRecord(ed, walk, hit);
    return hit;
}

// Backward, the next search starts before the hit, which a change leaves where it was.
Outcome nextBackward(Editor& ed, const RecordScanner& scan, Walk& walk) {
    const Outcome hit = searchBackward(ed, scan, walk.record, walk.byte);
    if (hit.kind == Outcome::Kind::hit) {
        takeRecord(ed, walk, hit);
        walk.record = hit.record;
        walk.byte = std::size_t(hit.column - 1);
    }
    return hit;
}

enum class Answer { yes, no, all, quit };

// Row 22 asks; the cursor waits on the hit.
Answer ask(Editor& ed) {
    Console& console = ed.console;
    console.moveCursor(fileRow, 1);
    console.printText(std::string(screenColumns, ' '));
    console.moveCursor(fileRow, 1);
    console.printText("Change (Y/N/A=all/Q)?");
    ed.state.recordColumn = ed.state.leftColumn + ed.state.cursorColumn - 1;
    showPosition(ed);
    for (;;) {
        console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
        const Key key = waitForKey(console);
        const auto c = key.isByte() ? char(key.code & ~0x20) : '\0';
        if (c == 'Y') return Answer::yes;
        if (c == 'N') return Answer::no;
        if (c == 'A') return Answer::all;
        if (c == 'Q' || key == Key::byte(control::escape) || key == Key::byte(control::ctrl('C')))
            return Answer::quit;
        console.bell();
    }
}

// The hit's change in the page's row, kept for undo as an edit of it.
void changeOnPage(Editor& ed, Walk& walk, const std::string& changed) {
    const int row = pageRowOf(ed.state, walk.current);
    const EditStart start = startEdit(ed, row);
    ed.page.row(row) = changed;
    ed.page.flag(row) = true;
    keepRowEdit(ed, row, start, "Ctrl-Q A");
    repaintRow(ed, row);
    walk.bytes = changed;
    ++walk.counts.changes;
    if (!walk.changedCurrent) ++walk.counts.records;
    walk.changedCurrent = true;
}

// The hits this change passes by unasked are counted; false for those.
bool changeable(const RecordChanger& changer, Walk& walk, std::size_t at, std::string& changed,
                RecordChanger::Pass& pass) {
    if (isDeletedRecord(walk.bytes)) {
        ++walk.counts.inDeleted;
        return false;
    }
    changed = walk.bytes;
    pass = walk.pass;
    if (changer.changeHit(changed, at, pass)) return true;
    ++walk.counts.wouldLoseText;
    return false;
}

// Hits of the record that start before byte `before`, as a pass from its first byte meets them.
std::size_t hitsBefore(const RecordChanger& changer, std::string_view bytes, std::size_t before) {
    std::size_t count = 0;
    RecordChanger::Pass pass;
    for (std::size_t at; (at = changer.hitIn(bytes, pass)) != RecordChanger::none && at < before;
         ++count)
        changer.skipHit(at, pass);
    return count;
}

// A, from the hit on: forward the rest of the file, backward back to record 1.
ChangeAllEnd changeTheRest(Editor& ed, const RecordChanger& changer, const FindRequest& find,
                           Walk& walk, std::size_t at) {
    ChangeSpan span;
    span.last = ed.state.recordCount;
    if (find.backward) {
        span = {1, 0, walk.current, hitsBefore(changer, walk.bytes, at + 1)};
    } else {
        span.first = walk.current;
        span.from = at;
    }
    ChangeCounts more;
    const ChangeAllEnd end = changeAll(ed, changer, span, more);
    const int row = pageRowOf(ed.state, walk.current);
    // A record a Y changed before counts once.
    if (walk.changedCurrent && row != 0 && pageRecord(ed, walk.current) != walk.bytes)
        --more.records;
    walk.counts.changes += more.changes;
    walk.counts.records += more.records;
    walk.counts.wouldLoseText += more.wouldLoseText;
    walk.counts.inDeleted += more.inDeleted;
    return end;
}

// Hit by hit from where the walk starts, until the last hit, Q or A.
ChangeAllEnd askEach(Editor& ed, const ChangeOrder& order, Walk& walk) {
    const RecordChanger changer(order.request);
    const RecordScanner scan(order.request.find);
    const bool backward = order.request.find.backward;
    for (;;) {
        const Outcome hit =
            backward ? nextBackward(ed, scan, walk) : nextForward(ed, changer, scan, walk);
        if (hit.kind == Outcome::Kind::cancelled) return {walk.record, true};
        if (hit.kind == Outcome::Kind::notFound) return {};
        const auto at = std::size_t(hit.column - 1);
        std::string changed;
        RecordChanger::Pass pass;
        if (!changeable(changer, walk, at, changed, pass)) {
            changer.skipHit(at, walk.pass);
            continue;
        }
        if (!showHit(ed, hit)) return {hit.record, true};
        walk.asked = true;
        const Answer answer = ask(ed);
        drawStatusArea(ed);
        if (answer == Answer::quit) return {};
        if (answer == Answer::no) {
            changer.skipHit(at, walk.pass);
            continue;
        }
        changeOnPage(ed, walk, changed);
        walk.pass = pass;
        if (answer == Answer::all) return changeTheRest(ed, changer, order.request.find, walk, at);
    }
}

// Where a change starts: the cursor's byte, or the byte after it for a repeat; G the first
// record's first byte, or backward the last record's end.
Walk startOf(const Editor& ed, const ChangeOrder& order, bool again) {
    const EditorState& st = ed.state;
    Walk walk;
    walk.record = int64_t{st.topRecord} + st.cursorRow - 1;
    walk.byte = std::size_t(st.recordColumn - 1);
    if (!order.request.find.backward && again) ++walk.byte;
    if (order.wholeFile && !again) {
        walk.record = order.request.find.backward ? st.recordCount : 1;
        walk.byte = order.request.find.backward ? std::size_t(st.recordLength) : 0;
    }
    return walk;
}

ChangeSpan spanOf(Editor& ed, const ChangeOrder& order, const Walk& walk) {
    ChangeSpan span{walk.record, walk.byte, ed.state.recordCount, SIZE_MAX};
    if (order.request.find.backward) {
        const RecordChanger changer(order.request);
        const int row = pageRowOf(ed.state, walk.record);
        const std::string bytes(row != 0 ? pageRecord(ed, walk.record) : std::string_view());
        span = {1, 0, walk.record, row != 0 ? hitsBefore(changer, bytes, walk.byte) : SIZE_MAX};
    }
    return span;
}

void runChange(Editor& ed, const ChangeOrder& order, bool again) {
    if (order.request.find.firstColumn > ed.state.recordLength) {
        refuseFind(ed, "Columns past the record end");
        return;
    }
    if (const int wrong = checkLineLengths(ed); wrong != 0) {
        reportWrongLength(ed, wrong);
        return;
    }
    Walk walk = startOf(ed, order, again);
    if (!order.withoutAsking) {
        const ChangeAllEnd end = askEach(ed, order, walk);
        reportChange(ed, walk.counts, end, walk.asked);
        return;
    }
    if (!fileStillNamed(ed)) return;
    const RecordChanger changer(order.request);
    const ChangeAllEnd end = changeAll(ed, changer, spanOf(ed, order, walk), walk.counts);
    reportChange(ed, walk.counts, end, false);
}

// The dialogue's answers as a change; nothing, with the reason shown, when they make none.
std::optional<ChangeOrder> orderOf(Editor& ed, const std::string& text, const std::string& to,
                                   const std::string& options) {
    const std::optional<ChangeOptions> read = parseChangeOptions(options, &ed.layout);
    if (!read) {
        refuseFind(ed, "Bad options");
        return std::nullopt;
    }
    ChangeOrder order{{read->find, {}}, read->wholeFile, read->withoutAsking};
    FindRequest& find = order.request.find;
    find.codePage = ed.codePage;
    std::optional<std::string> found = textInPage(ed, text, find.hex);
    if (!found) return std::nullopt;
    find.bytes = std::move(*found);
    if (!to.empty()) {
        std::optional<std::string> put = textInPage(ed, to, find.hex);
        if (!put) return std::nullopt;
        order.request.replacement = std::move(*put);
    }
    if (!changeFits(order.request)) {
        refuseFind(ed, "Another length needs columns");
        return std::nullopt;
    }
    return order;
}

}  // namespace

// Esc or Ctrl-C at any of its prompts leaves with nothing done.
void changeText(Editor& ed) {
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    const std::optional<std::string> text = askInDialogue(ed, "Find: ", ed.codePage);
    if (!text) return;
    if (text->empty()) {
        leaveDialogue(ed);
        return;
    }
    const std::optional<std::string> to = askInDialogue(ed, "Change to: ", ed.codePage);
    if (!to) return;
    const std::optional<std::string> options = askInDialogue(ed, optionsPrompt);
    if (!options) return;
    leaveDialogue(ed);
    std::optional<ChangeOrder> order = orderOf(ed, *text, *to, *options);
    if (!order) return;
    ed.lastChange = std::move(order);
    ed.repeatsChange = true;
    runChange(ed, *ed.lastChange, false);
}

void findOrChangeAgain(Editor& ed) {
    if (ed.repeatsChange && ed.lastChange)
        runChange(ed, *ed.lastChange, true);
    else
        findAgain(ed);
}

}  // namespace recpad
