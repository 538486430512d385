// Ctrl-U and Ctrl-Q U: every kind of change undone and redone, in the page and after a move
// or a transfer wrote it; the window brought back to the change; the modified flag; rows that
// left the page cut or padded; a file that held no whole record; the limit of the history.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "moves.h"
#include "scenario.h"

namespace recpad::test {
namespace {

constexpr int length = 10, count = 45;
const std::string data = makeRecords(count, length);
const Keys undo = {key::ctrl('U')};
const Keys redo = {key::ctrl('Q'), "u"};
const Keys finish = {key::ctrl('K'), "D"};
const Keys toRecord3Column4 = seq({rep(key::down, 2), rep(key::right, 3)});

std::string messageField(const Scenario& s) {
    return s.rowTrimmed(22).substr(std::min<std::size_t>(49, s.rowTrimmed(22).size()));
}

// DATA.DAT of `bytes`, opened with record length 10 (and C at a partial-record warning), then
// the keys.
std::unique_ptr<Scenario> edit(const Keys& keys, const std::string& bytes = data) {
    auto s = std::make_unique<Scenario>();
    s->writeFile("DATA.DAT", bytes);
    s->open("DATA.DAT", std::to_string(length));
    if (bytes.size() % length != 0) s->type(support::editAnyway);
    for (const Key& k : keys) s->press(k);
    s->run();
    return s;
}

// One key per character.
Keys chars(const std::string& text) {
    Keys k;
    for (char c : text) k.emplace_back(Key::byte(static_cast<unsigned char>(c)));
    return k;
}

const Keys transfer = seq({{key::ctrl('K'), "T"}, chars("T.DAT"), {key::enter, " "}});

Keys times(const Keys& keys, int n) {
    Keys all;
    for (int i = 0; i < n; ++i) all = seq({all, keys});
    return all;
}

struct KindCase {
    const char* name;
    Keys keys;  // from record 3, column 4
    int changes;
    const char* firstKind;  // the kind of the first change, undone last
    const char* lastKind;   // the kind of the last change, redone last
    int column;             // of the cursor before the first change
    bool keepsLength;       // a page move can write it
};

const KindCase kinds[] = {
    {"overtype", {"X"}, 1, "typing", "typing", 4, true},
    {"insert", {key::ins, "X"}, 1, "typing", "typing", 4, false},
    {"Del", {key::del}, 1, "Del", "Del", 4, false},
    {"Backspace", {key::backspace}, 1, "Backspace", "Backspace", 4, false},
    {"a control byte after Ctrl-P",
     {key::ctrl('P'), key::ctrl('L')},
     1,
     "Ctrl-P",
     "Ctrl-P",
     4,
     true},
    {"Ctrl-Y", {key::ctrl('Y')}, 1, "Ctrl-Y", "Ctrl-Y", 4, true},
    {"the glyph of a control byte, typed as its byte",
     {key::glyph(25)},
     1,
     "typing",
     "typing",
     4,
     true},
    {"Del and an insert that give the row its length back",
     {key::del, key::ins, "X"},
     2,
     "Del",
     "typing",
     4,
     true},
    {"overtype on the last column, which carries the cursor to the next record",
     {key::end, "X"},
     1,
     "typing",
     "typing",
     10,
     true},
};

struct Writer {
    const char* name;
    Keys keys;
    bool lengthChecked;  // refused for a row of the wrong length
    int32_t top;         // the window after undoing: the record on row 1 after a move
};

const Writer writers[] = {
    {"not written", {}, false, 1},
    {"written by PgDn", {key::pgDn}, true, 3},
    {"written by a jump", {key::ctrl('J'), "4", "0", key::enter}, true, 3},
    {"written by Ctrl-K T", transfer, false, 1},
};

TEST(Undo, EveryKindOfChangeIsUndoneAndRedoneWrittenOrNot) {
    const std::string original = record(data, 3, length);
    for (const KindCase& k : kinds) {
        const std::string changed = edit(seq({toRecord3Column4, k.keys}))->editor->page.row(3);
        for (const Writer& w : writers) {
            if (w.lengthChecked && !k.keepsLength) continue;
            SCOPED_TRACE(std::string(k.name) + ", " + w.name);
            const bool written = !w.keys.empty();
            const int row = 3 - w.top + 1;
            const Keys undone = seq({toRecord3Column4, k.keys, w.keys, times(undo, k.changes)});

            auto s = edit(undone);
            EXPECT_EQ(s->state().topRecord, w.top) << s->screen();
            EXPECT_EQ(s->editor->page.row(row), original);
            EXPECT_EQ(s->editor->page.flag(row), written)
                << "flagged only when it reached the file";
            EXPECT_EQ(s->row(row).substr(0, length), original);
            EXPECT_EQ(s->console.cursorRow, row);
            EXPECT_EQ(s->console.cursorColumn, k.column);
            EXPECT_EQ(messageField(*s), std::string("Undone: ") + k.firstKind + ", 0 left");
            EXPECT_EQ(edit(seq({undone, finish}))->readFile("DATA.DAT"), data)
                << "the record is back in the file";

            const Keys redone = seq({undone, times(redo, k.changes)});
            s = edit(redone);
            EXPECT_EQ(s->editor->page.row(row), changed);
            EXPECT_TRUE(s->editor->page.flag(row));
            EXPECT_EQ(s->console.cursorColumn, k.column);
            EXPECT_EQ(messageField(*s), std::string("Redone: ") + k.lastKind + ", 0 left");
            std::string fitted = changed;
            fitted.resize(length, ' ');
            EXPECT_EQ(record(edit(seq({redone, finish}))->readFile("DATA.DAT"), 3, length), fitted);
        }
    }
}

// The flag goes back to what it was before the change: set by an earlier edit of the row, it
// stays set, so that edit still reaches the file.
TEST(Undo, TheRowKeepsTheFlagOfAnEarlierEdit) {
    auto s = edit(seq({toRecord3Column4, {"X", "Y"}, undo}));
    EXPECT_EQ(s->editor->page.row(3), record(data, 3, length).replace(3, 1, "X"));
    EXPECT_TRUE(s->editor->page.flag(3));
    EXPECT_EQ(messageField(*s), "Undone: typing, 1 left");
    EXPECT_EQ(s->console.cursorColumn, 5);
    s = edit(seq({toRecord3Column4, {"X", "Y"}, undo, undo}));
    EXPECT_FALSE(s->editor->page.flag(3));
    EXPECT_EQ(messageField(*s), "Undone: typing, 0 left");
}

TEST(Undo, WithNothingToUndoOrRedoTheBellRingsAndNothingChanges) {
    struct {
        Keys keys;
        const char* message;
    } const cases[] = {
        {undo, "Nothing to undo"},
        {redo, "Nothing to redo"},
        {seq({{"X"}, undo, undo}), "Nothing to undo"},
        {seq({{"X"}, undo, redo, redo}), "Nothing to redo"},
        // A new change drops what was undone.
        {seq({{"X"}, undo, {"Y"}, redo}), "Nothing to redo"},
    };
    for (const auto& c : cases) {
        auto s = edit(c.keys);
        EXPECT_EQ(s->bells(), 1) << s->screen();
        EXPECT_EQ(messageField(*s), c.message);
    }
    auto s = edit(seq({{"X"}, undo, {"Y"}, redo}));
    EXPECT_EQ(s->editor->page.row(1), record(data, 1, length).replace(0, 1, "Y"));
}

TEST(Undo, CtrlBClearsTheHistoryAndCtrlKTDoesNot) {
    auto s = edit(seq({{"X", key::pgDn, key::ctrl('B')}, {"1", "0", key::enter}, undo}));
    EXPECT_EQ(messageField(*s), "Nothing to undo");
    EXPECT_EQ(s->editor->page.row(1)[0], 'X');
    s = edit(seq({{"X"}, transfer, undo}));
    EXPECT_EQ(messageField(*s), "Undone: typing, 0 left");
}

// Typing at screen column 80 scrolls the window 40 columns; the undo scrolls it back and puts
// the cursor where the key was typed.
TEST(Undo, TheWindowGoesBackSidewaysWithTheCursor) {
    Scenario s;
    const std::string longRecords = makeRecords(3, 100);
    s.writeFile("DATA.DAT", longRecords);
    s.open("DATA.DAT", "100").press(key::right, 79).type("X").press(key::ctrl('U'));
    s.run();
    EXPECT_EQ(s.state().leftColumn, 1);
    EXPECT_EQ(s.console.cursorColumn, 80);
    EXPECT_EQ(s.row(1), record(longRecords, 1, 100).substr(0, 80));
}

// Undoing a change whose record has left the window brings it back as a jump does, writing the
// page first. A row of the wrong length, left by an earlier change, then leaves the page cut to
// the record; undoing that change gives it back whole, its last byte too.
TEST(Undo, ARowThatLeftThePageCutComesBackWhole) {
    const std::string r5 = record(data, 5, length);
    const Keys session = seq({rep(key::down, 4),
                              {key::ins, "X", key::ins},
                              rep(key::up, 4),
                              {"Y"},
                              rep(key::down, 19),
                              {key::down}});
    auto s = edit(seq({session, undo}));
    EXPECT_EQ(s->state().topRecord, 1);
    EXPECT_EQ(s->editor->page.row(1), record(data, 1, length));
    EXPECT_EQ(record(s->readFile("DATA.DAT"), 5, length), ("X" + r5).substr(0, length))
        << "record 5 left the page cut to the record";
    s = edit(seq({session, undo, undo}));
    EXPECT_EQ(s->editor->page.row(5), r5);
    EXPECT_EQ(s->console.cursorRow, 5);
    EXPECT_EQ(edit(seq({session, undo, undo, finish}))->readFile("DATA.DAT"), data);
    // Redone, the row is as it was before the undo: cut.
    s = edit(seq({session, undo, undo, redo, redo}));
    EXPECT_EQ(s->editor->page.row(5), ("X" + r5).substr(0, length));
}

// Up at row 1 writes row 20 cut when another row, not row 20, is the first of the wrong length.
TEST(Undo, ARowWrittenCutByUpComesBackWhole) {
    const std::string r21 = record(data, 21, length);
    const Keys session = seq(
        {rep(key::down, 20), {key::ins, "X"}, rep(key::up, 17), {"Y"}, rep(key::up, 2), {key::up}});
    auto s = edit(session);
    ASSERT_EQ(s->state().topRecord, 1) << s->screen();
    EXPECT_EQ(record(s->readFile("DATA.DAT"), 21, length), ("X" + r21).substr(0, length));
    s = edit(seq({session, undo, undo}));
    EXPECT_EQ(s->state().topRecord, 21);
    EXPECT_EQ(s->editor->page.row(1), r21);
    EXPECT_EQ(edit(seq({session, undo, undo, finish}))->readFile("DATA.DAT"), data);
}

// A file shorter than one record gains record 1 when its row is written. Undone, the row shows
// the past-end text again, and the file, which keeps its new length, gets its own bytes back.
TEST(Undo, AFileWithNoWholeRecordGetsItsBytesBack) {
    const std::string shortFile = "abcde";
    const std::string restored = shortFile + std::string(5, '\0');
    const Keys session = {"X", key::ctrlPgUp, "Y", key::ctrlPgUp};
    auto s = edit(session, shortFile);
    ASSERT_EQ(s->readFile("DATA.DAT"), "PYST EOF  ");
    EXPECT_EQ(edit(seq({session, undo, finish}), shortFile)->readFile("DATA.DAT"), "XAST EOF  ");
    s = edit(seq({session, undo, undo}), shortFile);
    EXPECT_EQ(s->editor->page.row(1), "PAST EOF  ");
    EXPECT_EQ(s->row(1).substr(0, 10), "PAST EOF  ");
    EXPECT_EQ(edit(seq({session, undo, undo, finish}), shortFile)->readFile("DATA.DAT"), restored);
    EXPECT_EQ(edit(seq({session, undo, undo, {key::ctrlPgUp}}), shortFile)->readFile("DATA.DAT"),
              restored);
    // Undone before any write, nothing is written.
    EXPECT_EQ(edit({"X", undo[0], finish[0], finish[1]}, shortFile)->readFile("DATA.DAT"),
              shortFile);
    EXPECT_EQ(edit(seq({session, undo, undo, redo, redo, finish}), shortFile)->readFile("DATA.DAT"),
              "PYST EOF  ");
}

// Beyond the limit the oldest changes go, and the user is told once; the newest are all still
// there to undo.
TEST(Undo, TheHistoryDropsItsOldestChangesBeyondItsLimit) {
    constexpr int extra = 5;
    constexpr int changes = int(History::mostChanges) + extra;
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", std::to_string(length));
    // Change n types 'a' for odd n and 'b' for even n over column 1 of record 1; an Esc after
    // the first drop shows a character code over the message.
    for (int n = 1; n <= changes; ++n) {
        s.type(n % 2 == 1 ? "a" : "b").press(key::left);
        if (n == int(History::mostChanges) + 1) s.press(key::esc);
    }
    const std::size_t undos = History::mostChanges + 1;
    s.press(key::ctrl('U'), int(undos));
    std::size_t heldAtTheLimit = 0;
    int told = 0;
    bool shownBefore = false;
    s.console.beforePoll = [&] {
        const bool shown = s.row(22).find("Oldest undo steps dropped") != std::string::npos;
        if (shown && !shownBefore) ++told;
        shownBefore = shown;
        if (s.console.pendingKeys.size() == undos) heldAtTheLimit = s.editor->history.undoable();
    };
    s.run();
    s.console.beforePoll = nullptr;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(heldAtTheLimit, History::mostChanges);
    // Changes 1-5 stay in effect: the last of them typed 'a'.
    EXPECT_EQ(s.editor->page.row(1), "a" + record(data, 1, length).substr(1));
    EXPECT_EQ(messageField(s), "Nothing to undo");
}

}  // namespace
}  // namespace recpad::test
