// Ctrl-Q F and Ctrl-L: where a find lands, what it never counts as a hit, the options and their
// refusals, and that it writes nothing but what a jump writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moves.h"
#include "scenario.h"

namespace recpad::test {
namespace {

// Plays whole find dialogues against small files and compares the landing place, the message
// field, the bell count and the bytes on disk. `dotsWith` builds a file of dots with a few bytes
// put in, `find` spells out the keys of one search, and `runOn` writes the file, opens it and
// plays the keys until they run out. With 50 records and 20 rows on the page, the record number of
// a hit decides whether it lies on the first page or has to be found beyond it.
constexpr int length = 20, count = 50;

// A place in the file: record and record column, both from 1.
struct Spot {
    int record;
    int column;
};

struct Placed {
    Spot at;
    std::string bytes;
};

// `count` records of dots with the given bytes put in.
std::string dotsWith(const std::vector<Placed>& placed, int records = count) {
    std::string file(std::size_t(records) * length, '.');
    // Both parts of a spot count from 1, so record 7, column 5 is byte 6 * 20 + 4 = 124. The bytes
    // replace as many dots as they are long, so the records after them stay in place, and a later
    // entry overwrites an earlier one where they overlap.
    for (const Placed& p : placed)
        file.replace(std::size_t(p.at.record - 1) * length + std::size_t(p.at.column - 1),
                     p.bytes.size(), p.bytes);
    return file;
}

// Ctrl-Q F, the text and Enter, the options and Enter (none after an empty text).
Keys find(std::string_view text, std::string_view options = "") {
    Keys k = seq({{key::ctrl('Q'), "F"}, typed(text), {key::enter}});
    // An empty text ends the dialogue at once; options and an Enter queued after it would reach
    // the editing screen as ordinary keys.
    if (!text.empty()) k = seq({k, typed(options), {key::enter}});
    return k;
}

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

ProgramEnd runOn(Scenario& s, const std::string& file, const Keys& keys, int len = length) {
    s.writeFile("DATA.DAT", file);
    s.open("DATA.DAT", std::to_string(len));
    // A length that does not divide the file size brings up the partial-record warning, and the C
    // that answers it has to come before the test's own keys.
    if (file.size() % std::size_t(len) != 0) s.type("C");
    for (const std::string& k : keys) s.press(k);
    return s.run();
}

// `top` tells a cursor move from a jump: a find started on the first page leaves it at 1 for a hit
// on records 1-20, while a hit further on becomes the top row, as record 50 does.
struct HitCase {
    const char* name;
    std::vector<Placed> placed;
    Keys keys;
    Spot hit;  // record 0: not found
    int32_t top;
};

TEST(Find, LandsOnTheHitOrSaysNotFound) {
    using namespace key;
    const std::vector<HitCase> cases = {
        {"a hit on the page moves only the cursor", {{{7, 5}, "QQ"}}, find("QQ"), {7, 5}, 1},
        {"the last byte of the file, shown on row 1", {{{50, 20}, "Z"}}, find("Z"), {50, 20}, 50},
        {"the first byte of the file, backward from a later page",
         {{{1, 1}, "AB"}},
         seq({{pgDn, pgDn}, find("AB", "B")}),
         {1, 1},
         1},
        {"backward takes the last hit before the cursor",
         {{{3, 2}, "KK"}, {{8, 4}, "KK"}, {{12, 1}, "KK"}},
         seq({rep(down, 9), find("KK", "b")}),
         {8, 4},
         1},
        {"backward from the middle of the cursor's record, in it",
         {{{5, 2}, "KK"}, {{5, 9}, "KK"}},
         seq({rep(down, 4), rep(right, 12), find("KK", "B")}),
         {5, 9},
         1},
        {"forward sees a hit at the cursor, in the file's first byte",
         {{{1, 1}, "KK"}},
         find("KK"),
         {1, 1},
         1},
        {"forward from the cursor's own byte",
         {{{5, 7}, "KK"}},
         seq({rep(down, 4), rep(right, 6), find("KK")}),
         {5, 7},
         1},
        {"across two records is no hit", {{{10, 20}, "S"}, {{11, 1}, "T"}}, find("ST"), {0, 0}, 1},
        {"not found", {}, find("nowhere"), {0, 0}, 1},
        {"U matches A-Z in either case", {{{30, 3}, "MiXeD"}}, find("mixed", "u"), {30, 3}, 30},
        {"without U the case counts", {{{30, 3}, "MiXeD"}}, find("mixed"), {0, 0}, 1},
        {"U matches the CP437 letters with two cases",
         {{{31, 1}, "\x8e\x99\x80\xa5"}},  // ÄÖÇÑ
         find("\x84\x94\x87\xa4", "U"),
         {31, 1},
         31},
        {"U leaves letters with one case alone",
         {{{31, 1}, "\xe1"}},
         find("\xe1", "U"),
         {31, 1},
         31},
        {"X with blanks between the bytes",
         {{{25, 10}, std::string("\xfa\x00\x01", 3)}},
         find("FA 00 01", "X"),
         {25, 10},
         25},
        {"X without blanks, lower case",
         {{{25, 10}, std::string("\xfa\x00\x01", 3)}},
         find("fa0001", "x"),
         {25, 10},
         25},
        {"X and U together", {{{26, 4}, "Ab"}}, find("61 42", "xu"), {26, 4}, 26},
        {"columns m-n skip hits outside and across their end",
         {{{12, 3}, "AC"}, {{15, 16}, "AC"}, {{20, 7}, "AC"}},
         find("AC", "7-16"),
         {20, 7},
         1},
        {"columns m-n take a hit ending on n",
         {{{21, 15}, "AC"}},
         find("AC", " 7 - 16 "),
         {21, 15},
         21},
        {"columns m- run to the end of the record",
         {{{12, 3}, "AC"}, {{22, 19}, "AC"}},
         find("AC", "7-"),
         {22, 19},
         22},
        {"columns with B",
         {{{3, 9}, "AC"}, {{4, 1}, "AC"}},
         seq({rep(down, 8), find("AC", "5-b")}),
         {3, 9},
         1},
        {"a range wider than the record is the whole record",
         {{{40, 19}, "AC"}},
         find("AC", "1-900"),
         {40, 19},
         40},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        const std::string file = dotsWith(c.placed);
        ASSERT_EQ(runOn(s, file, c.keys).kind, ProgramEnd::Kind::inputEnded) << s.screen();
        EXPECT_EQ(s.readFile("DATA.DAT"), file);  // a find writes nothing of its own
        EXPECT_EQ(s.state().topRecord, c.top);
        if (c.hit.record == 0) {
            EXPECT_EQ(messageField(s), padded("Not found", messageWidth));
            EXPECT_EQ(s.bells(), 1);
            continue;
        }
        EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, c.hit.record) << s.screen();
        EXPECT_EQ(s.state().recordColumn, c.hit.column);
        EXPECT_EQ(s.bells(), 0);
        EXPECT_EQ(messageField(s), padded("", messageWidth));
        EXPECT_EQ(s.rowTrimmed(fileRow), "File: DATA.DAT");  // the status area drawn again
    }
}

TEST(Find, SeesThePageAsItIsNowAndWritesOnlyWhenItMovesTheWindow) {
    using namespace key;
    // Record 5 gets NEW over its dots and record 6 loses its OLD, neither written yet.
    const std::string file = dotsWith({{{6, 1}, "OLD"}, {{44, 2}, "OLD"}});
    // The cursor goes back up to record 1 because a forward find looks only after the cursor and
    // would otherwise start on record 6, past the NEW.
    const Keys edits = seq({rep(down, 4), typed("NEW"), {down, home}, typed("xxx"), rep(up, 5)});
    {
        SCOPED_TRACE("a hit in an unwritten edit");
        Scenario s;
        runOn(s, file, seq({edits, find("NEW")}));
        EXPECT_EQ(s.state().cursorRow, 5);
        EXPECT_EQ(s.state().recordColumn, 1);
        EXPECT_EQ(s.readFile("DATA.DAT"), file);
        // The flag still set shows that the edit is waiting to be written: a find that moves only
        // the cursor does not save the page.
        EXPECT_TRUE(s.editor->page.flag(5));
    }
    {
        SCOPED_TRACE("text edited away on the page is not found there; the move writes it");
        Scenario s;
        // On disk record 6 still holds OLD, so a search of the file alone would stop there. The
        // page's rows have to stand in for their records.
        runOn(s, file, seq({edits, find("OLD")}));
        EXPECT_EQ(s.state().topRecord, 44);
        EXPECT_EQ(s.state().recordColumn, 2);
        EXPECT_EQ(s.readFile("DATA.DAT"),
                  dotsWith({{{5, 1}, "NEW"}, {{6, 1}, "xxx"}, {{44, 2}, "OLD"}}));
    }
}

TEST(Find, NeverInAPartialRecord) {
    const std::string whole = dotsWith({{{30, 5}, "PP"}}, 30);
    for (const bool inLastRecord : {true, false}) {
        SCOPED_TRACE(inLastRecord ? "hit in the record before the partial one" : "only there");
        Scenario s;
        // The tail puts PP in columns 3-4 of the ten bytes after record 30. Of the 610 bytes only
        // the first 600 are whole records, and the search has to end with them.
        const std::string file = (inLastRecord ? whole : dotsWith({}, 30)) + "..PP......";
        runOn(s, file, find("PP"));
        if (inLastRecord) {
            EXPECT_EQ(s.state().topRecord, 30);
            EXPECT_EQ(s.state().recordColumn, 5);
        } else {
            EXPECT_EQ(messageField(s), padded("Not found", messageWidth));
        }
        EXPECT_EQ(s.readFile("DATA.DAT"), file);
    }
}

TEST(Find, RefusedLikeAJumpWhenARowHasTheWrongLength) {
    using namespace key;
    const std::string file = dotsWith({{{3, 1}, "ZZ"}, {{50, 1}, "ZZ"}});
    Scenario s;
    // Row 2 one byte too long; the hit on record 3 is on the page and needs no check.
    runOn(s, file, seq({{down, ins}, typed("i"), {ins}, find("ZZ"), {ctrl('L')}}));
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.state().cursorRow, 2);
    EXPECT_EQ(messageField(s), padded("LENGTH= 21", messageWidth));
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.readFile("DATA.DAT"), file);
}

TEST(Find, MovesTheWindowSidewaysInItsSteps) {
    const int len = 200;
    std::string file(std::size_t(3 * len), '.');
    file.replace(std::size_t(len + 149), 2, "WW");    // record 2, column 150
    file.replace(std::size_t(2 * len + 9), 2, "WW");  // record 3, column 10
    Scenario s;
    runOn(s, file, find("WW"), len);
    // In steps of 40 the window 41-120 misses column 150, and 81-160 shows it at 150 - 81 + 1 =
    // 70.
    EXPECT_EQ(s.state().leftColumn, 81);
    EXPECT_EQ(s.state().cursorColumn, 70);
    EXPECT_EQ(s.state().cursorRow, 2);
    EXPECT_EQ(s.row(2).substr(69, 2), "WW");
    Scenario again;
    runOn(again, file, seq({find("WW"), {key::ctrl('L')}}), len);
    EXPECT_EQ(again.state().leftColumn, 1);
    EXPECT_EQ(again.state().cursorColumn, 10);
    EXPECT_EQ(again.state().cursorRow, 3);
}

TEST(Find, CtrlLRepeatsTheLastFindFromTheCursor) {
    using namespace key;
    const std::string file = dotsWith({{{3, 2}, "KK"}, {{8, 4}, "kK"}, {{33, 1}, "KK"}});
    const struct {
        const char* name;
        Keys keys;
        Spot at;
        int bells;
    } cases[] = {
        {"with no find yet, the bell", {ctrl('L')}, {1, 1}, 1},
        {"the next hit", seq({find("kk", "U"), {ctrl('L')}}), {8, 4}, 0},
        {"off the page", seq({find("kk", "U"), {ctrl('L'), ctrl('L')}}), {33, 1}, 0},
        {"past the last hit: not found", seq({find("kk", "U"), rep(ctrl('L'), 3)}), {33, 1}, 1},
        {"a new find stays on a hit at the cursor, Ctrl-L moves on",
         seq({find("kk", "U"), find("KK"), {ctrl('L')}}),
         {33, 1},
         0},
        {"backward too", seq({{ctrlPgDn}, rep(down, 5), find("KK", "B"), {ctrl('L')}}), {3, 2}, 0},
        {"after an empty find, the find before",
         seq({find("KK"), find(""), {ctrl('L')}}),
         {33, 1},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        runOn(s, file, c.keys);
        EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, c.at.record);
        EXPECT_EQ(s.state().recordColumn, c.at.column);
        EXPECT_EQ(s.bells(), c.bells);
    }
}

TEST(Find, BadOptionsOrHexRingSayWhyAndMoveNothing) {
    const std::string file = dotsWith({{{4, 4}, "AC"}});
    const struct {
        const char* text;
        const char* options;
        const char* message;
    } cases[] = {
        {"AC", "Q", "Bad options"},
        {"AC", "7", "Bad options"},
        {"AC", "0-5", "Bad options"},
        {"AC", "9-3", "Bad options"},
        {"AC", "1-2-3", "Bad options"},
        {"AC", "1-2 4-", "Bad options"},
        {"AC", "99999999999-", "Bad options"},
        {"FG", "X", "Bad hex digits"},
        {"A C", "x", "Bad hex digits"},
        {"ACE", "X", "Bad hex digits"},
        {"  ", "X", "Bad hex digits"},
        {"AC", "21-", "Columns past the record end"},
        {"AC", "30-40", "Columns past the record end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.options);
        Scenario s;
        runOn(s, file, seq({{key::right}, find(c.text, c.options)}));
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.state().cursorRow, 1);
        EXPECT_EQ(s.state().recordColumn, 2);
        EXPECT_EQ(messageField(s), padded(c.message, messageWidth));
        EXPECT_EQ(s.row(fileRow).substr(0, messageColumn - 1), padded("File: DATA.DAT", 49));
        EXPECT_EQ(s.rowTrimmed(positionRow), "Current record #:   1");
    }
}

TEST(Find, SecondKeyOfCtrlQ) {
    const std::string file = dotsWith({{{4, 4}, "AC"}});
    for (const std::string& second : Keys{"F", "f", key::ctrl('F')}) {
        SCOPED_TRACE(int(second[0]));
        Scenario s;
        runOn(s, file, seq({{key::ctrl('Q'), second}, typed("AC"), {key::enter, key::enter}}));
        EXPECT_EQ(s.state().cursorRow, 4);
        EXPECT_EQ(s.state().recordColumn, 4);
    }
    for (const std::string& other : Keys{"x", "K", key::esc, key::left, key::enter}) {
        SCOPED_TRACE(int(other[0]) + 256 * int(other.size()));
        Scenario s;
        // The key after Ctrl-Q is used up even when it starts no command: x and K must not be
        // typed into row 1, and no bell sounds.
        runOn(s, file, {key::ctrl('Q'), other});
        EXPECT_EQ(s.state().recordColumn, 1);
        EXPECT_EQ(s.row(1), padded(std::string(length, '.')));
        EXPECT_EQ(s.bells(), 0);
    }
}

TEST(Find, DialogueOnRows22To24AndAnEmptyTextChangesNothing) {
    Scenario s;
    s.writeFile("DATA.DAT", dotsWith({}));
    s.open("DATA.DAT", "20").press(key::right).press(key::ctrl('Q')).type("F").line("dots");
    s.run();  // input ends at the options prompt
    EXPECT_EQ(s.rowTrimmed(fileRow), "Find: dots");
    EXPECT_EQ(s.rowTrimmed(positionRow), "Options (B=back U=any case X=hex n-m=columns):");
    Scenario empty;
    runOn(empty, dotsWith({}), seq({{key::right}, find("")}));
    EXPECT_EQ(empty.rowTrimmed(fileRow), "File: DATA.DAT");
    EXPECT_EQ(empty.state().recordColumn, 2);
    EXPECT_EQ(empty.bells(), 0);
    EXPECT_EQ(empty.console.regionTop, 1);
    EXPECT_EQ(empty.console.regionBottom, 25);
}

// Esc or Ctrl-C at either prompt leaves the find as if it had not been asked for: the program
// goes on, the page's edit is kept, nothing moves, and Ctrl-L still finds the find before.
TEST(Find, EscOrCtrlCAtItsPromptsLeavesTheDialogue) {
    using namespace key;
    const std::string file = dotsWith({{{4, 4}, "AC"}, {{6, 1}, "AC"}, {{9, 2}, "ZZ"}});
    for (const std::string& leave : {esc, ctrl('C')}) {
        for (const bool atOptions : {false, true}) {
            SCOPED_TRACE((leave == esc ? "Esc" : "Ctrl-C") +
                         std::string(atOptions ? " at the options" : " at the text"));
            Keys left = seq({{ctrl('Q'), "F"}, typed("ZZ")});
            if (atOptions) left = seq({left, {enter}, typed("B")});
            Scenario s;
            const ProgramEnd end =
                runOn(s, file, seq({typed("x"), find("AC"), left, {leave}, {ctrl('L')}}));
            ASSERT_EQ(end.kind, ProgramEnd::Kind::inputEnded) << s.screen();
            EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, 6);
            EXPECT_EQ(s.state().recordColumn, 1);
            EXPECT_EQ(s.editor->page.row(1), "x" + std::string(length - 1, '.'));
            EXPECT_TRUE(s.editor->page.flag(1));
            EXPECT_EQ(s.readFile("DATA.DAT"), file);
            EXPECT_EQ(s.rowTrimmed(fileRow), "File: DATA.DAT");
            EXPECT_EQ(s.rowTrimmed(positionRow), "Current record #:   6");
            EXPECT_EQ(s.console.regionTop, 1);
            EXPECT_EQ(s.console.regionBottom, 25);
            EXPECT_EQ(s.bells(), 0);
        }
    }
}

// The search through the file looks at the keyboard first thing, as a terminal's keys come:
// row 23 shows the record the search started from, as between turns.
TEST(Find, TheRecordNumberShowsWhileTheSearchRuns) {
    Scenario s;
    std::string seen;
    TerminalLink& link = s.console.terminal;
    link.present = [](const Console&) {};
    link.presentIfDue = [](const Console&) {};
    link.frameDue = [] { return true; };
    link.readInput = [](Console&) { return false; };  // the script is all there is
    link.discardInput = [](Console&) {};
    link.takeWaitingInput = [&](Console& c) {
        if (seen.empty()) seen = c.rowText(positionRow);
    };
    runOn(s, dotsWith({}), seq({rep(key::down, 2), find("QQ")}));
    EXPECT_EQ(seen, padded("Current record #:   3"));
    EXPECT_EQ(messageField(s), padded("Not found", messageWidth));
}

// The keys typed ahead of the Esc go with the search; those after it are kept.
TEST(Find, EscWaitingWhenTheFileIsReachedCancels) {
    using namespace key;
    Scenario s;
    // Record 45 lies beyond the page, so the search has to go on to the file, where the waiting
    // Esc is noticed.
    const std::string file = dotsWith({{{45, 1}, "ZZ"}});
    runOn(s, file, seq({{right}, find("ZZ"), {"x", ctrl('L'), esc, right}}));
    EXPECT_EQ(messageField(s), padded("Cancelled", messageWidth));
    EXPECT_EQ(s.state().topRecord, 1);
    // The first Right gives column 2 and the one after the Esc column 3. Had the x been typed
    // instead of dropped, it would show in row 1.
    EXPECT_EQ(s.state().recordColumn, 3);
    EXPECT_EQ(s.editor->page.row(1), std::string(length, '.'));
    EXPECT_EQ(s.bells(), 0);
    EXPECT_TRUE(s.console.pendingKeys.empty());
}

}  // namespace
}  // namespace recpad::test
