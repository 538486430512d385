// Ctrl-Q A: asked hit by hit (Y, N, A, Q) or not asked, the lengths that fit, shift within
// columns or are refused, the hits left alone and why, the page's unwritten edits, undo of a
// change-all, and the refusals that leave everything as it was.
#include <string>
#include <string_view>
#include <vector>

#include "moves.h"
#include "records/layout.h"
#include "scenario.h"

namespace recpad::test {
namespace {

using namespace key;
constexpr int length = 10, count = 40;

struct Placed {
    int record;
    int column;
    std::string bytes;
};

std::string dotsWith(const std::vector<Placed>& placed) {
    std::string file(std::size_t(count) * length, '.');
    for (const Placed& p : placed)
        file.replace(std::size_t(p.record - 1) * length + std::size_t(p.column - 1), p.bytes.size(),
                     p.bytes);
    return file;
}

// Ctrl-Q A with its three answers.
Keys change(std::string_view text, std::string_view to, std::string_view options = "") {
    return seq(
        {{ctrl('Q'), "A"}, typed(text), {enter}, typed(to), {enter}, typed(options), {enter}});
}

// The key that ends the report of the counts, then Ctrl-K D, which writes the page.
const Keys reportAndDone = {" ", ctrl('K'), "D"};

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

// The report's rows as they stood when it waited for its key.
struct Seen {
    std::string counts, left;
};

ProgramEnd runOn(Scenario& s, const std::string& file, const Keys& keys, Seen* seen = nullptr) {
    s.writeFile("DATA.DAT", file);
    s.open("DATA.DAT", std::to_string(length));
    for (const Key& k : keys) s.press(k);
    if (seen != nullptr)
        s.console.beforePoll = [&s, seen] {
            if (s.rowTrimmed(totalsRow).starts_with("Press any key") ||
                s.rowTrimmed(positionRow).starts_with("Press any key")) {
                seen->counts = s.rowTrimmed(fileRow);
                seen->left = s.rowTrimmed(positionRow);
            }
        };
    return s.run();
}

struct Case {
    const char* name;
    std::vector<Placed> placed;
    Keys keys;
    std::vector<Placed> after;  // over the file as it was
    const char* counts;
};

TEST(Change, AskedOrNotEveryHitOrTheOnesAnsweredY) {
    const std::vector<Placed> three = {{2, 3, "AB"}, {5, 1, "AB"}, {33, 9, "AB"}};
    const std::vector<Case> cases = {
        {"N changes all without asking",
         three,
         change("AB", "xy", "N"),
         {{2, 3, "xy"}, {5, 1, "xy"}, {33, 9, "xy"}},
         "3 changes in 3 records"},
        {"Y N Y",
         three,
         seq({change("AB", "xy"), {"y", "n", "Y"}}),
         {{2, 3, "xy"}, {33, 9, "xy"}},
         "2 changes in 2 records"},
        {"Q after the first",
         three,
         seq({change("AB", "xy"), {"Y", "q"}}),
         {{2, 3, "xy"}},
         "1 changes in 1 records"},
        {"Esc stops as Q does",
         three,
         seq({change("AB", "xy"), {esc}}),
         {},
         "0 changes in 0 records"},
        {"A changes it and every later hit",
         three,
         seq({change("AB", "xy"), {"n", "a"}}),
         {{5, 1, "xy"}, {33, 9, "xy"}},
         "2 changes in 2 records"},
        {"from the cursor on, unless G",
         three,
         seq({{down, down}, change("AB", "xy", "N")}),
         {{5, 1, "xy"}, {33, 9, "xy"}},
         "2 changes in 2 records"},
        {"G from the first record",
         three,
         seq({{down, down}, change("AB", "xy", "NG")}),
         {{2, 3, "xy"}, {5, 1, "xy"}, {33, 9, "xy"}},
         "3 changes in 3 records"},
        {"B changes the hits before the cursor",
         three,
         seq({rep(down, 6), change("ab", "xy", "BUN")}),
         {{2, 3, "xy"}, {5, 1, "xy"}},
         "2 changes in 2 records"},
        {"B asking goes back hit by hit",
         three,
         seq({change("AB", "xy", "BG"), {"y", "n", "y"}}),
         {{2, 3, "xy"}, {33, 9, "xy"}},
         "2 changes in 2 records"},
        {"U in either case",
         {{3, 1, "aB"}, {3, 5, "Ab"}},
         change("ab", "CD", "UN"),
         {{3, 1, "CD"}, {3, 5, "CD"}},
         "2 changes in 1 records"},
        {"X in hex, both texts",
         {{3, 1, "AB"}},
         change("41 42", "30 31", "XN"),
         {{3, 1, "01"}},
         "1 changes in 1 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        Seen seen;
        const std::string file = dotsWith(c.placed);
        const ProgramEnd end = runOn(s, file, seq({c.keys, reportAndDone}), &seen);
        ASSERT_EQ(end.kind, ProgramEnd::Kind::normal) << s.screen();
        std::vector<Placed> after = c.placed;
        after.insert(after.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(s.readFile("DATA.DAT"), dotsWith(after));
        EXPECT_EQ(seen.counts, c.counts);
    }
}

// The cursor stands on each hit while row 22 asks.
TEST(Change, TheCursorStandsOnTheHitWhileRow22Asks) {
    Scenario s;
    std::vector<std::string> asked;
    std::vector<int> records, columns;
    s.console.beforePoll = [&] {
        if (!s.rowTrimmed(fileRow).starts_with("Change (Y/N/A=all/Q)?")) return;
        asked.push_back(s.rowTrimmed(fileRow));
        records.push_back(s.state().topRecord + s.console.currentRow() - 1);
        columns.push_back(s.state().leftColumn + s.console.currentColumn() - 1);
    };
    runOn(s, dotsWith({{2, 3, "AB"}, {33, 9, "AB"}}), seq({change("AB", "xy"), {"n", "x", "n"}}));
    EXPECT_EQ(asked, std::vector<std::string>(3, "Change (Y/N/A=all/Q)?"));
    EXPECT_EQ(records, (std::vector<int>{2, 33, 33}));
    EXPECT_EQ(columns, (std::vector<int>{3, 9, 9}));
    EXPECT_EQ(s.bells(), 1);  // the x
}

TEST(Change, WithinColumnsOrAFieldAChangeOfAnotherLengthShiftsTheRange) {
    const Layout layout = readLayout("column,start,length\nCODE,2,6\n").layout;  // columns 3-8
    const std::vector<Case> cases = {
        {"shorter: blanks fill the range's end",
         {{1, 1, "..AB..xx.."}},
         change("AB", "Z", "3-8 N"),
         {{
             1,
             1,
             "..Z..xx ..",
         }},
         "1 changes in 1 records"},
        {"longer: blanks at the range's end go",
         {{1, 1, "..AB.x  .."}},
         change("AB", "WXY", "CODE N"),
         {{1, 1, "..WXY.x .."}},
         "1 changes in 1 records"},
        {"longer, losing text: left unchanged and counted",
         {{1, 1, "..AB.xyz.."}, {2, 1, "..AB.   .."}},
         change("AB", "WXY", "code N"),
         {{2, 1, "..WXY.  .."}},
         "1 changes in 1 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.editor->layout = layout;
        Seen seen;
        const std::string file = dotsWith(c.placed);
        ASSERT_EQ(runOn(s, file, seq({c.keys, reportAndDone}), &seen).kind,
                  ProgramEnd::Kind::normal)
            << s.screen();
        std::vector<Placed> after = c.placed;
        after.insert(after.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(s.readFile("DATA.DAT"), dotsWith(after));
        EXPECT_EQ(seen.counts, c.counts);
        const bool loses = std::string(c.name).find("losing") != std::string::npos;
        EXPECT_EQ(seen.left, loses ? "Left unchanged: 1 whose columns would lose text"
                                   : "Press any key to continue:");
    }
}

TEST(Change, DeletedRecordsAreLeftAloneAndCounted) {
    const std::string deleted(length, '\xfa');
    for (const bool asking : {false, true}) {
        SCOPED_TRACE(asking ? "asking" : "without asking");
        Scenario s;
        Seen seen;
        // "\xfa\xfa" in a deleted record on the page and another in the file beyond it.
        const std::string file = dotsWith({{3, 1, deleted}, {30, 1, deleted}, {35, 4, "\xfa\xfa"}});
        const Keys keys =
            asking ? seq({change("FAFA", "4142", "X"), {"y"}}) : change("FAFA", "4142", "XN");
        runOn(s, file, seq({keys, reportAndDone}), &seen);
        EXPECT_EQ(s.readFile("DATA.DAT"),
                  dotsWith({{3, 1, deleted}, {30, 1, deleted}, {35, 4, "AB"}}));
        EXPECT_EQ(seen.counts, "1 changes in 1 records");
        EXPECT_EQ(seen.left, "Left unchanged: 10 in deleted records");
    }
}

TEST(Change, TheUnwrittenEditsOfThePageAreSeenAndChangedThere) {
    Scenario s;
    Seen seen;
    const std::string file = dotsWith({{4, 1, "AB"}, {30, 1, "AB"}});
    // Record 2 gets AB typed, unwritten; record 4 loses its AB.
    runOn(s, file,
          seq({{down},
               typed("AB"),
               {down, down, home},
               typed("zz"),
               {up, up, up},
               change("AB", "xy", "GN"),
               {" "}}),
          &seen);
    EXPECT_EQ(seen.counts, "2 changes in 2 records");
    EXPECT_EQ(s.editor->page.row(2).substr(0, 2), "xy");
    EXPECT_EQ(s.editor->page.row(4).substr(0, 2), "zz");
    EXPECT_TRUE(s.editor->page.flag(2));
    // The page stays unwritten; the record beyond it is written in place.
    EXPECT_EQ(s.readFile("DATA.DAT"), dotsWith({{4, 1, "AB"}, {30, 1, "xy"}}));
}

TEST(Change, OneUndoPutsBackEveryByteOfAChangeAllInThePageAndTheFile) {
    const std::string file = dotsWith({{2, 3, "AB"}, {25, 1, "AB"}, {40, 9, "AB"}});
    const struct {
        const char* name;
        Keys after;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"undone", {ctrl('U')}, file, "Undone: Ctrl-Q A, 0 left"},
        {"undone and redone",
         {ctrl('U'), ctrl('Q'), "U"},
         dotsWith({{2, 3, "xy"}, {25, 1, "xy"}, {40, 9, "xy"}}),
         "Redone: Ctrl-Q A, 0 left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        runOn(s, file, seq({change("AB", "xy", "N"), {" "}, c.after}));
        EXPECT_EQ(messageField(s), padded(c.message, messageWidth));
        std::string shown = s.readFile("DATA.DAT");
        shown.replace(0, std::size_t(windowRows) * length, "");
        std::string page;
        for (int r = 1; r <= windowRows; ++r) page += s.editor->page.row(r);
        EXPECT_EQ(page + shown, c.bytes);
    }
}

TEST(Change, RefusalsAndLeavingChangeNothing) {
    // QQ only across two records, which no hit spans.
    const std::string file = dotsWith({{2, 3, "AB"}, {25, 1, "AB"}, {9, 10, "Q"}, {10, 1, "Q"}});
    const struct {
        const char* name;
        Keys keys;
        const char* message;
        int bells;
    } cases[] = {
        {"another length outside columns", change("AB", "xyz", "N"), "Another length needs columns",
         1},
        {"bad options", change("AB", "xy", "NQ"), "Bad options", 1},
        {"bad hex", change("AB", "xy", "XN"), "Bad hex digits", 1},
        {"columns past the end", change("AB", "xy", "11- N"), "Columns past the record end", 1},
        {"not found, as across two records", change("QQ", "xy", "N"), "Not found", 1},
        {"not found, asking", change("QQ", "xy"), "Not found", 1},
        {"Esc at the find", seq({{ctrl('Q'), "A"}, typed("AB"), {esc}}), "", 0},
        {"Ctrl-C at the change",
         seq({{ctrl('Q'), "A"}, typed("AB"), {enter}, typed("x"), {ctrl('C')}}), "", 0},
        {"Esc at the options",
         seq({{ctrl('Q'), "A"}, typed("AB"), {enter}, typed("xy"), {enter}, typed("N"), {esc}}), "",
         0},
        {"an empty find", change("", "", ""), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        const ProgramEnd end = runOn(s, file, seq({{right}, c.keys}));
        ASSERT_EQ(end.kind, ProgramEnd::Kind::inputEnded) << s.screen();
        EXPECT_EQ(messageField(s), padded(c.message, messageWidth));
        EXPECT_EQ(s.bells(), c.bells);
        EXPECT_EQ(s.state().recordColumn, 2);
        EXPECT_EQ(s.rowTrimmed(fileRow).substr(0, 14), "File: DATA.DAT");
        EXPECT_EQ(s.readFile("DATA.DAT"), file);
        EXPECT_FALSE(s.editor->page.flag(2));
    }
}

TEST(Change, ReadOnlyRefusesIt) {
    Scenario s;
    s.editor->readOnly = true;
    const std::string file = dotsWith({{2, 3, "AB"}});
    runOn(s, file, {ctrl('Q'), "A"});
    EXPECT_EQ(messageField(s), padded("READ ONLY", messageWidth));
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.readFile("DATA.DAT"), file);
}

TEST(Change, CtrlLRepeatsTheLastChangeFromAfterTheCursor) {
    Scenario s;
    Seen seen;
    const std::string file = dotsWith({{2, 3, "AB"}, {5, 1, "AB"}, {33, 9, "AB"}});
    // Q leaves the cursor on the hit asked about; the repeat goes on after it.
    runOn(s, file, seq({change("AB", "xy"), {"y", "q", " ", ctrl('L'), "y"}, reportAndDone}),
          &seen);
    EXPECT_EQ(s.readFile("DATA.DAT"), dotsWith({{2, 3, "xy"}, {5, 1, "AB"}, {33, 9, "xy"}}));
    EXPECT_EQ(seen.counts, "1 changes in 1 records");
}

// A change-all whose undo record would pass the history's byte limit stops there and asks: N
// keeps what was changed, undoable as one step; Y goes on to the end, and the history, which no
// longer holds the whole change, is emptied. Records of one byte make the record large fast.
TEST(Change, PastTheUndoLimitItAsksWhetherToGoOnWithoutUndo) {
    const std::size_t records = 7'000'000;  // ten bytes of undo record each: over 64 MiB
    const std::string file(records, 'a');
    for (const bool goOn : {false, true}) {
        SCOPED_TRACE(goOn ? "Y: on without undo" : "N: stop at the limit");
        Scenario s;
        s.writeFile("DATA.DAT", file);
        s.open("DATA.DAT", "1");
        bool asked = false;
        std::string undone;  // the message of the Ctrl-U, read before Ctrl-K D ends the program
        s.console.beforePoll = [&] {
            asked = asked || s.rowTrimmed(positionRow) == "Go on without undo? (Y/N):";
            if (s.console.pendingKeys.size() == 2) undone = messageField(s);
        };
        const Keys keys = seq({{ctrl('Q'), "A"},
                               typed("a"),
                               {enter},
                               typed("b"),
                               {enter},
                               typed("N"),
                               {enter},
                               {goOn ? "Y" : "N"},
                               {" "},
                               {ctrl('U')},
                               {ctrl('K')},
                               {"D"}});
        for (const Key& k : keys) s.press(k);
        s.run();
        EXPECT_TRUE(asked);
        const std::string after = s.readFile("DATA.DAT");
        if (goOn) {
            EXPECT_EQ(after, std::string(records, 'b'));
            EXPECT_EQ(undone, padded("Nothing to undo", messageWidth));
        } else {
            EXPECT_EQ(after, file) << "the one step undid every record it had changed";
        }
    }
}

}  // namespace
}  // namespace recpad::test
