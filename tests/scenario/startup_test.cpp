// The program from its start to the editor: banner, file-name dialogue, record-length dialogue
// with its candidate lists, and the partial-record warning.
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "editor/hidden_texts.h"
#include "scenario.h"

namespace recpad::test {
namespace {

namespace fs = std::filesystem;

// Both prompts are kept without the blank that follows them on the screen. This one has 38
// characters, so an answer starts in column 40; the length prompt has 40, so its answer starts in
// column 42.
const std::string namePrompt = "Name of file to edit (CTRL-C to exit):";
const std::string lengthPrompt = "Record length (1-2048, or C to compute):";

// The console's number format: a blank for the sign, the digits, a blank.
std::string numbers(const std::vector<int>& values) {
    // Does not wrap, so it suits lists that fit on one row of 80 columns; laidOut handles longer
    // ones. The last blank is cut because the result is compared with rowTrimmed: {1, 701} gives "
    // 1  701". An empty list gives an empty string, since npos + 1 is 0.
    std::string row;
    for (int v : values) row += " " + std::to_string(v) + " ";
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The rows a list of numbers takes when each is one print item that starts a new row when it
// does not fit on what is left of the current one.
std::vector<std::string> laidOut(const std::vector<int>& values) {
    // Starting with one empty row keeps rows.back() valid for the first number; an empty list
    // comes back as a single empty row.
    std::vector<std::string> rows{""};
    for (int v : values) {
        const std::string item = " " + std::to_string(v) + " ";
        // The item's trailing blank counts towards the 80 columns, and an item that ends exactly
        // in column 80 stays. For the 3 GiB list the numbers up to 768 take 76 columns; " 1024 "
        // would make 82, so 1024 starts the second row.
        if (!rows.back().empty() && rows.back().size() + item.size() > 80) rows.emplace_back();
        rows.back() += item;
    }
    // Trimmed after the layout, not during it, because the blanks take part in the width sum
    // above. The result can then be compared with rowTrimmed.
    for (std::string& r : rows) r.erase(r.find_last_not_of(' ') + 1);
    return rows;
}

std::vector<int> oneTo(int last) {
    // A negative argument would turn into a huge size here, so callers must pass zero or more.
    std::vector<int> all(std::size_t(last), 0);
    std::iota(all.begin(), all.end(), 1);
    return all;
}

// A file of `length` bytes that takes no room on the disk.
void writeSparseFile(const Scenario& s, const char* name, uintmax_t length) {
    // resize_file fails on a missing file, so the empty file has to be written first. The added
    // bytes read as zeros.
    s.writeFile(name, "");
    fs::resize_file(s.path(name), length);
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare clamps the count to the text's length, so a text shorter than the prefix gives false
    // and does not throw.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// No input is queued, so the run ends at the first prompt and leaves the start screen to inspect.
// The expected columns are 1-based and follow one rule: first is 40 minus half the text's width,
// rounded down. Row 1 is 51 wide, so it starts at 40 - 25 = 15 and ends at 65.
TEST(StartUp, BannerLinesAreCentredAboveTheNamePromptOnRow10) {
    Scenario s;
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    const struct {
        HiddenView text;
        int first, last;
    } centred[] = {{bannerLine1, 15, 65}, {bannerLine2, 17, 63}, {bannerLine3, 30, 49},
                   {bannerLine4, 22, 58}, {bannerLine5, 9, 70},  {bannerLine6, 17, 63},
                   {bannerLine7, 21, 59}};
    for (int r = 1; r <= 7; ++r) {
        SCOPED_TRACE("banner row " + std::to_string(r));
        const auto& line = centred[r - 1];
        const std::string text = restoreHidden(line.text);
        // Columns count from 1 and string offsets from 0, hence the minus one. The trimmed size
        // needs no such shift, as it equals the last column in use.
        EXPECT_EQ(s.row(r).find_first_not_of(' '), std::size_t(line.first - 1));
        EXPECT_EQ(s.row(r).substr(std::size_t(line.first - 1), text.size()), text);
        EXPECT_EQ(s.rowTrimmed(r).size(), std::size_t(line.last));
    }
    EXPECT_EQ(s.rowTrimmed(8), "");
    EXPECT_EQ(s.rowTrimmed(9), restoreHidden(bannerLine8));
    EXPECT_EQ(s.rowTrimmed(10), namePrompt) << s.screen();
    EXPECT_EQ(s.console.cursorRow, 10);
    // The 38 characters of the prompt and one blank put the cursor in column 40.
    EXPECT_EQ(s.console.cursorColumn, 40);
}

// The four names cover a plain missing file, an existing file of zero bytes, a new name in an
// existing directory and a link to nothing. Each is refused with a message and a bell, and the
// name prompt returns.
TEST(FileName, AMissingOrEmptyFileIsRefusedAndNothingIsCreatedOrRemoved) {
    Scenario s;
    s.writeFile("EMPTY.DAT", "");
    fs::create_directory(s.path("sub"));
    fs::create_symlink("TARGET.DAT", s.path("LINK.DAT"));  // dangling
    const std::vector<std::string> names = {"MISSING.DAT", "EMPTY.DAT", "sub/NEW.DAT", "LINK.DAT"};
    for (const std::string& name : names) s.line(name);
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);

    for (std::size_t i = 0; i < names.size(); ++i) {
        // A refusal takes two rows, the prompt with its answer and the message. The four names
        // stand on rows 10, 12, 14 and 16, which leaves the fifth prompt on row 18.
        const int r = 10 + 2 * int(i);
        EXPECT_EQ(s.rowTrimmed(r), namePrompt + " " + names[i]) << s.screen();
        EXPECT_EQ(s.rowTrimmed(r + 1), "No such file.");
    }
    EXPECT_EQ(s.rowTrimmed(18), namePrompt);
    EXPECT_EQ(s.bells(), 4);
    EXPECT_FALSE(s.exists("MISSING.DAT"));
    EXPECT_TRUE(s.exists("EMPTY.DAT"));
    EXPECT_EQ(s.readFile("EMPTY.DAT"), "");
    EXPECT_FALSE(s.exists("sub/NEW.DAT"));
    // is_symlink looks at the link itself. A check that follows links would report a dangling one
    // as missing.
    EXPECT_TRUE(fs::is_symlink(s.path("LINK.DAT")));
    EXPECT_FALSE(s.exists("TARGET.DAT")) << "the link's target was created";
}

// Unlike a missing or empty file, these names end the program with an error and bring no new
// prompt, so every case needs its own scenario.
TEST(FileName, ANameNoFileCanHaveEndsWithItsErrorNumber) {
    const struct {
        const char* name;
        std::string typed;
        int error;
    } cases[] = {
        {"empty line", "", 52},
        {"wildcard *", "*.DAT", 64},
        {"wildcard ?", "DA?A.DAT", 64},
        {"missing directory", "NODIR/DATA.DAT", 76},
        {"a file used as a directory", "PLAIN.DAT/DATA.DAT", 76},
        {"a directory", "SUBDIR", 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("PLAIN.DAT", "abc");
        // This name fits *.DAT, so a program that expanded wildcards would have a file to open.
        // Its unchanged content and error 64 show that the pattern is not expanded.
        s.writeFile("A.DAT", "matched by the wildcards");
        fs::create_directory(s.path("SUBDIR"));
        s.line(c.typed);
        const ProgramEnd end = s.run();
        EXPECT_EQ(end.kind, ProgramEnd::Kind::error);
        EXPECT_EQ(end.errorNumber, c.error);
        const std::string report = "Error " + std::to_string(c.error) + " occurred in module";
        // The prompt and the answer are on row 10 and the report starts on row 12. Its beginning
        // alone is compared, as the rest goes on after the word "module".
        EXPECT_TRUE(startsWith(s.rowTrimmed(12), report)) << s.screen();
        EXPECT_FALSE(s.exists("NODIR"));
        EXPECT_EQ(s.readFile("PLAIN.DAT"), "abc");
        EXPECT_EQ(s.readFile("A.DAT"), "matched by the wildcards");
    }
}

// The blanks at both ends are part of the name, so trimming it would miss the file and ring the
// bell.
TEST(FileName, TheNameIsKeptAsTypedAndTheLengthPromptFollows) {
    Scenario s;
    s.writeFile(" Mixed.dat ", std::string(30, 'x'));
    s.line(" Mixed.dat ");
    s.run();
    EXPECT_EQ(s.state().fileName, " Mixed.dat ");
    // Until a length is accepted, recordLength holds the file's length, here 30, while the answer
    // text stays empty.
    EXPECT_EQ(s.state().recordLength, 30);
    EXPECT_EQ(s.state().recordLengthText, "");
    EXPECT_EQ(s.rowTrimmed(11), lengthPrompt) << s.screen();
    // The scrolling region starts below the name prompt, so the length dialogue leaves the rows
    // above it alone.
    EXPECT_EQ(s.console.regionTop, 11);
    EXPECT_EQ(s.console.regionBottom, 24);
    EXPECT_EQ(s.bells(), 0);
}

// Typed names are code page 437 bytes; the file system sees them in UTF-8, and nothing else
// does: the prompt and the status line show the typed bytes.
TEST(FileName, ACodePageNameFindsTheFileOfThatNameAndAMissingOneCreatesNone) {
    // A hex escape takes in every hex digit that follows it. These stop in time because neither t
    // nor the dot is one; another letter here might need a split literal.
    const std::string typed = "d\x84t\x84.dat";       // d, a-umlaut, t, a-umlaut in CP437
    const std::string onDisk = "d\u00E4t\u00E4.dat";  // the same name in UTF-8
    Scenario s;
    s.line(typed);
    s.run();
    EXPECT_EQ(s.rowTrimmed(11), "No such file.") << s.screen();
    // Checked in both spellings, since a stray file could have been created under the converted
    // name or under the raw bytes.
    EXPECT_FALSE(s.exists(onDisk));
    EXPECT_FALSE(s.exists(typed));

    Scenario found;
    found.writeFile(onDisk, makeRecords(3, 10));
    // Length 10 divides the file evenly, so no partial-record warning comes between the dialogue
    // and the editor.
    found.open(typed, "10");
    found.run();
    EXPECT_EQ(found.rowTrimmed(22), "File: " + typed) << found.screen();
    EXPECT_EQ(found.state().fileName, typed);
    EXPECT_EQ(found.state().recordCount, 3);
    EXPECT_EQ(found.readFile(onDisk), makeRecords(3, 10));
}

// The first list holds the divisors of the file's length up to 2048; the second holds those of the
// length minus one. For 6 bytes the first is 1, 2, 3, 6, and as that is fewer than five, the
// divisors of 5 follow.
TEST(RecordLength, CTheCandidateListsExactAndOneByteOver) {
    const std::vector<int> none;
    const struct {
        const char* name;
        uintmax_t length;
        std::vector<int> exact;
        std::vector<int> oneOver;  // shown only for fewer than five exact lengths
    } cases[] = {
        {"1000: sixteen lengths, no second list",
         1000,
         {1, 2, 4, 5, 8, 10, 20, 25, 40, 50, 100, 125, 200, 250, 500, 1000},
         none},
        {"6: four lengths, then 1 and 5", 6, {1, 2, 3, 6}, {1, 5}},
        {"997, a prime: then the divisors of 996",
         997,
         {1, 997},
         {1, 2, 3, 4, 6, 12, 83, 166, 249, 332, 498, 996}},
        {"4096: no length above 2048",
         4096,
         {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048},
         none},
        {"1: then every length, since each divides 0", 1, {1}, oneTo(2048)},
        {"3 GiB: divided as 64 bits",
         3ull << 30,
         {1,  2,  3,   4,   6,   8,   12,  16,  24,   32,   48,
          64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048},
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        writeSparseFile(s, "DATA.DAT", c.length);
        // Input runs out at the prompt that returns after the lists, so the run ends with
        // everything still on the screen.
        s.line("DATA.DAT").line("c");
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);

        // Collects the whole answer in order: prompt, heading, exact list, the optional second
        // heading and list, and the prompt again. The screen is then compared with its end.
        std::vector<std::string> lines = {lengthPrompt + " c", restoreHidden(candidateHeading)};
        for (const std::string& r : laidOut(c.exact)) lines.push_back(r);
        if (!c.oneOver.empty()) {
            lines.push_back(restoreHidden(nearCandidateHeading));
            for (const std::string& r : laidOut(c.oneOver)) lines.push_back(r);
        }
        lines.push_back(lengthPrompt);
        // The region is rows 11-24; a longer answer scrolls its first lines away.
        const std::size_t shown = std::min<std::size_t>(lines.size(), 14);
        for (std::size_t i = 0; i < shown; ++i) {
            const int r = 11 + int(i);
            // The index picks the last lines when there are more than 14. For 6 bytes there are
            // six lines, so the offset is 0 and they fill rows 11 to 16.
            EXPECT_EQ(s.rowTrimmed(r), lines[lines.size() - shown + i]) << "row " << r << "\n"
                                                                        << s.screen();
        }
        EXPECT_EQ(s.rowTrimmed(10), namePrompt + " DATA.DAT") << "rows above the region stay";
        EXPECT_EQ(s.console.regionTop, 11) << "a candidate list does not move the region";
    }
}

TEST(RecordLength, TheExactListOf1000IsOneRowOfBlankedNumbers) {
    Scenario s;
    s.writeFile("DATA.DAT", std::string(1000, 'a'));
    s.line("DATA.DAT").line("C");
    s.run();
    // Uses the untrimmed row to check the outer blanks too. Five one-digit, five two-digit and
    // five three-digit items and one of four digits take 15 + 20 + 25 + 6 = 66 columns, and column
    // 67 must be blank as well.
    EXPECT_EQ(s.row(13).substr(0, 67),
              " 1  2  4  5  8  10  20  25  40  50  100  125  200  250  500  1000  ");
    EXPECT_EQ(s.rowTrimmed(14), lengthPrompt);
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. Blanks within the answer are
// ignored, so " 1 2 " reads as 12.
TEST(RecordLength, AnAnswerInRangeIsRoundedHalfToEven) {
    const struct {
        const char* answer;
        int32_t length;
    } cases[] = {{"1.5", 2}, {"2.5", 2}, {"2047.5", 2048}, {"1.25", 1}, {"3", 3}, {" 1 2 ", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Scenario s;
        // 6144 is 3 x 2048 and divides evenly by every length in the table, so no warning holds up
        // the start of the editor.
        s.writeFile("DATA.DAT", std::string(6144, 'a'));
        s.line("DATA.DAT").line(c.answer);
        s.run();
        EXPECT_EQ(s.state().recordLength, c.length);
        EXPECT_EQ(s.state().recordCount, 6144 / c.length);
        // The answer is kept as typed, not in its rounded form.
        EXPECT_EQ(s.state().recordLengthText, c.answer);
        EXPECT_EQ(s.bells(), 0) << "no partial record";
        EXPECT_TRUE(startsWith(s.rowTrimmed(22), "File: DATA.DAT")) << "the editor started\n"
                                                                    << s.screen();
    }
}

// The range applies to the number before rounding: 2048.2 would round to 2048 and 0.7 to 1, yet
// both are refused. C asks for the lists when it is the entire answer, so a blank beside it or a
// second letter makes it an invalid number.
TEST(RecordLength, AnAnswerOutOfRangeOrNoNumberGetsTheRangeMessageAndANewPrompt) {
    const char* answers[] = {"2048.2", "0.7", "0", "abc", "", " C", "C ", "cc", "-5", "1e9"};
    for (const char* answer : answers) {
        SCOPED_TRACE(std::string("answer '") + answer + "'");
        Scenario s;
        s.writeFile("DATA.DAT", std::string(6144, 'a'));
        s.line("DATA.DAT").line(answer);
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
        // 41 is the 40 characters of the prompt and its blank. The row is not trimmed, because the
        // blank in "C " must be seen too.
        EXPECT_EQ(s.row(11).substr(0, 41 + std::string(answer).size()),
                  lengthPrompt + " " + answer);
        EXPECT_EQ(s.rowTrimmed(12), restoreHidden(rangeMessage)) << s.screen();
        EXPECT_EQ(s.rowTrimmed(13), lengthPrompt);
        EXPECT_EQ(s.rowTrimmed(14), "");
        // The refused answer and its message on rows 11 and 12 now lie above the region, so later
        // output cannot scroll them away.
        EXPECT_EQ(s.console.regionTop, 13);
        EXPECT_EQ(s.console.regionBottom, 24);
        EXPECT_EQ(s.state().recordLengthText, "");
        EXPECT_EQ(s.state().recordLength, 6144) << "still the file's length";
    }
}

// Two refusals of two rows each move the region's top from 11 to 15. The list then fills rows 16
// and 17 and puts the next prompt on row 18, with the top still at 15.
TEST(RecordLength, EachRefusalMovesTheRegionDownAndAListDoesNot) {
    Scenario s;
    s.writeFile("DATA.DAT", std::string(1000, 'a'));
    s.line("DATA.DAT").line("0").line("5000").line("c");
    s.run();
    EXPECT_EQ(s.rowTrimmed(11), lengthPrompt + " 0");
    EXPECT_EQ(s.rowTrimmed(13), lengthPrompt + " 5000");
    EXPECT_EQ(s.rowTrimmed(15), lengthPrompt + " c");
    EXPECT_EQ(s.rowTrimmed(16), restoreHidden(candidateHeading)) << s.screen();
    EXPECT_EQ(s.rowTrimmed(18), lengthPrompt);
    EXPECT_EQ(s.console.regionTop, 15);
}

// Seven refusals from row 10 on put the eighth name prompt on row 24. Its Enter scrolls the screen
// up by one, so that prompt ends on row 23 and the region shrinks to row 24 alone.
TEST(RecordLength, BelowANamePromptOnRow24TheDialogueScrollsRow24Only) {
    const auto script = [](Scenario& s) {
        s.writeFile("DATA.DAT", std::string(1000, 'a'));
        for (int i = 1; i <= 7; ++i) s.line("NO" + std::to_string(i) + ".DAT");
        s.line("DATA.DAT");
    };
    // This run stops at the first length prompt and serves as the reference for the rows that must
    // not change.
    Scenario before;
    script(before);
    before.run();
    ASSERT_EQ(before.rowTrimmed(22), "No such file.") << before.screen();
    ASSERT_EQ(before.rowTrimmed(23), namePrompt + " DATA.DAT");
    ASSERT_EQ(before.rowTrimmed(24), lengthPrompt);
    ASSERT_EQ(before.console.regionTop, 24);

    Scenario s;
    script(s);
    // Two refusals and a candidate list, so both kinds of answer are tried in a region of one row.
    s.line("0").line("c").line("abc");
    s.run();
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.row(r), before.row(r)) << "row " << r;
    EXPECT_EQ(s.rowTrimmed(24), lengthPrompt) << s.screen();
    EXPECT_EQ(s.console.regionTop, 24);
    EXPECT_EQ(s.console.regionBottom, 24);
    EXPECT_EQ(s.rowTrimmed(25), "");
}

// The count is the remainder of file length by record length: 701 leaves 1 byte over after 7
// records of 100. A file of 50 bytes has no whole record, so all 50 are counted.
TEST(PartialRecord, TheWarningCountsTheBytesOverBelowTheFileNameDialogue) {
    const struct {
        uintmax_t length;
        const char* counted;
        int32_t records;
    } cases[] = {
        {701, "DATA.DAT contains 1 character(s) in a partial record.", 7},
        {50, "DATA.DAT contains 50 character(s) in a partial record.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        Scenario s;
        s.writeFile("DATA.DAT", std::string(c.length, 'a'));
        s.line("DATA.DAT").line("100");
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << "input ends at the key wait";
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.rowTrimmed(10), namePrompt + " DATA.DAT");
        // Offset 35 is column 36, where the heading starts.
        EXPECT_EQ(s.row(11).find_first_not_of(' '), 35u) << s.screen();
        EXPECT_EQ(s.rowTrimmed(11).substr(35), restoreHidden(warningHeading));
        EXPECT_EQ(s.rowTrimmed(12), c.counted);
        EXPECT_EQ(s.rowTrimmed(13), restoreHidden(warningLine2));
        EXPECT_EQ(s.rowTrimmed(14), "");
        EXPECT_EQ(s.rowTrimmed(15), restoreHidden(warningLine3));
        for (int r = 16; r <= 25; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << "row " << r;
        EXPECT_EQ(s.state().recordCount, c.records);
        EXPECT_EQ(s.readFile("DATA.DAT"), std::string(c.length, 'a'));
    }
}

// C in either case accepts the warning. With 50 bytes there are no records at all, and the editor
// still starts, on a row marked as past the end.
TEST(PartialRecord, CEditsTheWholeRecordsAndLeavesThePartialOneUntouched) {
    const struct {
        uintmax_t length;
        const char* key;
        int32_t records;
    } cases[] = {{701, "C", 7}, {701, "c", 7}, {50, "C", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " bytes, key " + c.key);
        Scenario s;
        s.writeFile("DATA.DAT", std::string(c.length, 'a'));
        s.line("DATA.DAT").line("100").type(c.key);
        s.run();
        EXPECT_EQ(s.state().recordCount, c.records);
        EXPECT_EQ(s.state().recordLength, 100);
        EXPECT_TRUE(startsWith(s.rowTrimmed(22), "File: DATA.DAT")) << s.screen();
        EXPECT_EQ(s.readFile("DATA.DAT"), std::string(c.length, 'a'));
        if (c.records == 0) {
            EXPECT_TRUE(startsWith(s.row(1), "PAST EOF")) << s.screen();
        }
    }
}

TEST(PartialRecord, AnyOtherKeyAsksAgainWithTheFileLengthBackAndTheFileClosed) {
    const struct {
        const char* name;
        ScriptKey key;
    } cases[] = {{"x", "x"}, {"Enter", key::enter}, {"Down", key::down}, {"Esc", key::esc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", std::string(701, 'a'));
        s.line("DATA.DAT").line("100").press(c.key).line("c");
        s.run();
        EXPECT_EQ(s.state().recordLength, 701);
        EXPECT_EQ(s.rowTrimmed(10), namePrompt + " DATA.DAT") << "the region alone is cleared";
        EXPECT_EQ(s.rowTrimmed(11), lengthPrompt + " c") << s.screen();
        EXPECT_EQ(s.rowTrimmed(12), restoreHidden(candidateHeading));
        EXPECT_EQ(s.rowTrimmed(13), numbers({1, 701}));
        EXPECT_EQ(s.rowTrimmed(14), restoreHidden(nearCandidateHeading));
        EXPECT_EQ(s.rowTrimmed(15), numbers({1, 2, 4, 5, 7, 10, 14, 20, 25, 28, 35, 50, 70, 100,
                                             140, 175, 350, 700}));
        EXPECT_EQ(s.rowTrimmed(16), lengthPrompt);
        EXPECT_EQ(s.console.regionTop, 11);
    }
    // Opening again would be error 55 if the refused warning had left the file open.
    Scenario s;
    s.writeFile("DATA.DAT", std::string(701, 'a'));
    s.line("DATA.DAT").line("100").type("x").line("100").type("C");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    EXPECT_EQ(s.bells(), 2);
    EXPECT_EQ(s.state().recordCount, 7);
}

// Ctrl-B in the editor leads back to the length prompt without asking for the name again. The
// region now starts at row 1, so the heading is on row 2 and the list on row 3.
TEST(LengthDialogue, CtrlBOffersTheSameFileANewLengthOnRow1) {
    Scenario s;
    s.writeFile("DATA.DAT", std::string(701, 'a'));
    s.line("DATA.DAT").line("100").type("C").press(key::ctrl('B')).line("c");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    EXPECT_EQ(s.rowTrimmed(1), lengthPrompt + " c") << s.screen();
    EXPECT_EQ(s.rowTrimmed(3), numbers({1, 701}));
    EXPECT_EQ(s.state().recordLength, 701);
    EXPECT_EQ(s.console.regionTop, 1);
}

// The transfer writes the edited past-end row as the file's first record.
TEST(LengthDialogue, AfterCtrlBTheListDividesTheLengthTheFileHasGrownTo) {
    Scenario s;
    s.writeFile("DATA.DAT", std::string(50, 'a'));
    // 50 bytes hold no record of 100, so the x typed after the warning edits the past-end row. The
    // transfer has to come before Ctrl-B, as it is what makes the file grow.
    s.line("DATA.DAT").line("100").type("C").type("x");
    s.press(key::ctrl('K')).type("T").line("OUT.DAT").type("x");
    s.press(key::ctrl('B')).line("c");
    s.run();
    ASSERT_EQ(s.readFile("DATA.DAT").size(), 100u) << "the first record was written";
    EXPECT_EQ(s.state().fileLength, 100);
    EXPECT_EQ(s.state().recordLength, 100);
    // Divisors of 100, not of the 50 bytes the file had at the start, so the length is taken anew
    // after the write.
    EXPECT_EQ(s.rowTrimmed(3), numbers({1, 2, 4, 5, 10, 20, 25, 50, 100})) << s.screen();
}

// 3 GiB is 3221225472 bytes, more than a signed 32-bit number holds. Length 1024 gives 3145728
// whole records, a count that does fit, so the editor opens and Ctrl-B can be tried.
TEST(LengthDialogue, AFileLongerThanTheLengthFieldKeepsItsLengthAfterCtrlB) {
    Scenario s;
    writeSparseFile(s, "BIG.DAT", 3ull << 30);
    s.line("BIG.DAT").line("1024").press(key::ctrl('B')).line("c");
    s.run();
    // The cast comes before the shift because 3 << 30 does not fit in a 32-bit int.
    EXPECT_EQ(s.state().fileLength, int64_t(3) << 30);
    const std::vector<std::string> rows =
        laidOut({1,  2,  3,   4,   6,   8,   12,  16,  24,   32,   48,
                 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048});
    // Must stop the test on failure, as both rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(s.rowTrimmed(3), rows[0]) << s.screen();
    EXPECT_EQ(s.rowTrimmed(4), rows[1]);
}

// Length 1 is within the allowed range, but it makes 3221225472 records, above the limit of
// 2147483647, so the error comes from the count and not from the answer.
TEST(LengthDialogue, MoreWholeRecordsThanASigned32BitCountIsError63) {
    Scenario s;
    writeSparseFile(s, "BIG.DAT", 3ull << 30);
    s.line("BIG.DAT").line("1");
    const ProgramEnd end = s.run();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::error);
    EXPECT_EQ(end.errorNumber, 63);
}

}  // namespace
}  // namespace recpad::test
