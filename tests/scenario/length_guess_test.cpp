// The answer ? at the record-length prompt: the likeliest lengths, each with its sureness and
// the first three records as the window shows them, in the dialogue's region, then the prompt.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "editor/hidden_texts.h"
#include "scenario.h"
#include "text/code_pages.h"

namespace recpad::test {
namespace {

// Answers the length prompt with a question mark and reads the resulting list back from the
// screen. customers and the short files supply data with a known layout, checkList parses the
// three length rows and compares the records below them with shownRecord, and the tests then look
// at what surrounds the list: the prompt, the cursor, the scrolling region and the file. Input
// runs out at a prompt in these tests, so the screen is seen as the dialogue left it. The prompt
// text must match the program's exactly, as cursor positions are derived from it.
const std::string lengthPrompt = "Record length (1-2048, or C to compute):";
const std::string heading = "Likely record lengths, best first:";

// Customer records of 64 bytes; record 2 holds a CR LF and a tab, which the window shows as
// display codes, and a DOS end-of-file byte follows the last.
std::string customers(int count) {
    std::string bytes;
    // Padding to columns 30 and 55 keeps the fields of each record aligned. The tail is 2 blanks,
    // 3 digits and 4 more characters, so a record is 55 + 9 = 64 bytes as long as 100 + n has
    // three digits.
    for (int n = 1; n <= count; ++n) {
        std::string record = "0001" + std::to_string(10 + n) + "NAME " + std::to_string(n);
        record.resize(30, ' ');
        record += n == 2 ? "CITY\r\n\tX" : "CITY    ";
        record.resize(55, ' ');
        record += "  " + std::to_string(100 + n) + ".50A";
        bytes += record;
    }
    // The extra byte leaves a remainder at length 64: 40 records make 2560 bytes and the file has
    // 2561, hence 1 byte over.
    return bytes + "\x1A";
}

// Record n of the file as a window row shows it, cut to 80 columns; PAST EOF past the end.
std::string shownRecord(const std::string& file, int length, int n) {
    // A record counts only when all its bytes are in the file. With 74 bytes and length 37, record
    // 2 ends at 74 and is shown, while record 3 would end at 111 and is past the end.
    std::string text =
        std::size_t(n) * std::size_t(length) <= file.size()
            ? file.substr(std::size_t(n - 1) * std::size_t(length), std::size_t(length))
            : std::string("PAST EOF").substr(0, std::size_t(length));
    if (text.size() < std::size_t(length) && text.size() < 80)
        text.resize(std::size_t(length), ' ');
    // Only the control bytes that occur in the records are mapped here: 13, 10 and 9. Other test
    // data with further control bytes would need more entries.
    for (char& c : text) {
        if (c == '\r') c = 27;
        if (c == '\n') c = 25;
        if (c == '\t') c = char(137);
    }
    text.resize(std::min<std::size_t>(text.size(), 80));
    // Trailing blanks go because the result is compared with rowTrimmed. For an all-blank text the
    // search gives npos, and npos + 1 is 0, so the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct LengthRow {
    // These defaults mark a row that did not parse. Length 0 cannot come from a valid list, so
    // checkList can tell the two apart.
    int length = 0, percent = -1;
    long records = -1, over = 0;
};

// "Length 64 (87% sure): 40 records, 1 byte(s) over", the part after the comma only when
// bytes are over.
LengthRow parseLengthRow(const std::string& row) {
    static const std::regex form(
        R"(Length (\d+) \((\d+)% sure\): (\d+) records(?:, (\d+) byte\(s\) over)?)");
    std::smatch m;
    LengthRow parsed;
    if (!std::regex_match(row, m, form)) return parsed;
    parsed.length = std::stoi(m[1]);
    parsed.percent = std::stoi(m[2]);
    parsed.records = std::stol(m[3]);
    // The fourth group takes no part in the match when no bytes are over, and an empty text would
    // make stol throw.
    parsed.over = m[4].matched ? std::stol(m[4]) : 0;
    return parsed;
}

// Checks the three lengths of a list whose heading is on `top`, and returns them.
std::vector<LengthRow> checkList(Scenario& s, const std::string& file, int top) {
    EXPECT_EQ(s.rowTrimmed(top), heading) << s.screen();
    std::vector<LengthRow> lengths;
    int previousPercent = 100;
    // Each length takes four rows, itself and three records. With the heading on row 11 the
    // lengths stand on rows 12, 16 and 20, and the last record on row 23.
    for (int i = 0; i < 3; ++i) {
        const int row = top + 1 + 4 * i;
        const LengthRow l = parseLengthRow(s.rowTrimmed(row));
        SCOPED_TRACE("length row " + std::to_string(row) + ": " + s.rowTrimmed(row));
        EXPECT_GE(l.length, 1);
        EXPECT_LE(l.length, 2048);
        // Equal percentages are allowed, only a rise is an error.
        EXPECT_LE(l.percent, previousPercent) << "best first";
        previousPercent = l.percent;
        // An unreadable row has already failed the check above. Going on would divide by zero, so
        // it is left out, and the returned list may then hold fewer than three.
        if (l.length < 1) continue;
        EXPECT_EQ(l.records, long(file.size()) / l.length);
        EXPECT_EQ(l.over, long(file.size()) % l.length);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(s.rowTrimmed(row + n), shownRecord(file, l.length, n)) << "record " << n;
        lengths.push_back(l);
    }
    return lengths;
}

// The file of 40 customers opened, and the answers given at the length prompt.
std::string answerForCustomers(Scenario& s, const std::vector<std::string>& answers) {
    const std::string file = customers(40);
    s.writeFile("CUST.DAT", file);
    s.line("CUST.DAT");
    for (const std::string& a : answers) s.line(a);
    return file;
}

TEST(LengthGuess, QuestionMarkListsTheLikeliestLengthsWithTheirFirstRecordsThenThePrompt) {
    Scenario s;
    const std::string file = answerForCustomers(s, {"?"});
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    // Rows 11-24 are the region: the ? line has scrolled away, the prompt stands on row 24.
    const std::vector<LengthRow> lengths = checkList(s, file, 11);
    // Must stop the test here when rows were unreadable, since lengths[0] is used next.
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_EQ(lengths[0].length, 64);
    EXPECT_GE(lengths[0].percent, 50);
    EXPECT_EQ(s.rowTrimmed(12), "Length 64 (" + std::to_string(lengths[0].percent) +
                                    "% sure): 40 records, 1 byte(s) over");
    // Row 14 is record 2 of the first length, and offset 30 is where its CITY field begins. The
    // bytes 13, 10 and 9 appear as 27, 25 and 137.
    EXPECT_EQ(s.row(14).substr(30, 8), std::string("CITY\x1B\x19\x89X")) << "display codes";
    EXPECT_EQ(s.rowTrimmed(24), lengthPrompt);
    EXPECT_EQ(s.console.regionTop, 11) << "the list does not move the region";
    EXPECT_EQ(s.console.cursorRow, 24);
    // The prompt has 40 characters and a blank follows, so typing starts at column 42.
    EXPECT_EQ(s.console.cursorColumn, 42);
    EXPECT_EQ(s.readFile("CUST.DAT"), file) << "the file is only read";
}

TEST(LengthGuess, TheLengthTypedAfterTheListOpensTheEditor) {
    Scenario s;
    const std::string file = answerForCustomers(s, {"?", "64"});
    // The file has one byte beyond 40 whole records, so the partial-record warning appears and
    // this key goes on past it.
    s.type("c");
    s.run();
    EXPECT_EQ(s.state().recordLength, 64);
    EXPECT_EQ(s.state().recordCount, 40);
    EXPECT_EQ(s.rowTrimmed(1), shownRecord(file, 64, 1)) << s.screen();
    EXPECT_EQ(s.rowTrimmed(24), "Total records in file:  40   Record length= 64");
}

TEST(LengthGuess, RecordsPastTheEndOfAShortFileShowPastEof) {
    Scenario s;
    // Two lines of 37 bytes, 74 in all. Any length from 25 up puts the end of record 3 beyond the
    // file, as 3 * 25 = 75.
    const std::string file =
        "ID0001 SMITH     LONDON      12.50A\r\nID0002 JONES     LEEDS        3.75A\r\n";
    s.writeFile("SHORT.DAT", file);
    s.line("SHORT.DAT").line("?");
    s.run();
    const std::vector<LengthRow> lengths = checkList(s, file, 11);
    bool pastEnd = false;
    for (const LengthRow& l : lengths) pastEnd = pastEnd || 3 * std::size_t(l.length) > file.size();
    EXPECT_TRUE(pastEnd) << "some length leaves record 3 past the end\n" << s.screen();
}

TEST(LengthGuess, OnlyAQuestionMarkOnItsOwnAsksForTheList) {
    const char* answers[] = {" ?", "? ", "??", "?64"};
    for (const char* answer : answers) {
        SCOPED_TRACE(std::string("answer '") + answer + "'");
        Scenario s;
        s.writeFile("DATA.DAT", customers(10));
        s.line("DATA.DAT").line(answer);
        s.run();
        // The prompt with the answer stands on row 11, so the message takes row 12 and the
        // repeated prompt row 13. No list is drawn in between.
        EXPECT_EQ(s.rowTrimmed(12), restoreHidden(rangeMessage)) << s.screen();
        EXPECT_EQ(s.rowTrimmed(13), lengthPrompt);
    }
}

TEST(LengthGuess, AListAfterTheCandidateListsScrollsTheRegionAsTheyDo) {
    Scenario s;
    answerForCustomers(s, {"c", "?", "c"});
    s.run();
    EXPECT_EQ(s.rowTrimmed(24), lengthPrompt) << s.screen();
    // These are the divisors of 2560 up to 2048, where 2560 is the size of the 40 records without
    // the final end-of-file byte.
    EXPECT_EQ(s.rowTrimmed(23),
              " 1  2  4  5  8  10  16  20  32  40  64  80  128  160  256  320  512  640  1280");
    EXPECT_EQ(s.console.regionTop, 11);
}

TEST(LengthGuess, BelowANamePromptOnRow24TheListScrollsRow24Only) {
    const auto script = [](Scenario& s) {
        s.writeFile("CUST.DAT", customers(40));
        // Each name that does not exist uses up rows of the dialogue, and seven of them bring the
        // name prompt down to row 24.
        for (int i = 1; i <= 7; ++i) s.line("NO" + std::to_string(i) + ".DAT");
        s.line("CUST.DAT");
    };
    Scenario before;
    script(before);
    before.run();
    // Confirms the starting point. If the region still began higher up, the comparison of rows 1
    // to 23 would say nothing about a one-row region.
    ASSERT_EQ(before.console.regionTop, 24);
    Scenario s;
    script(s);
    s.line("?");
    s.run();
    // The run that stopped at the length prompt is the reference: the list may pass through row 24
    // but must leave the rows above as they were.
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(s.row(r), before.row(r)) << "row " << r;
    EXPECT_EQ(s.rowTrimmed(24), lengthPrompt) << s.screen();
    EXPECT_EQ(s.rowTrimmed(25), "");
    EXPECT_EQ(s.console.regionTop, 24);
    EXPECT_EQ(s.console.regionBottom, 24);
}

TEST(LengthGuess, InAnotherCodePageTheRecordsShowAsTheWindowShowsThem) {
    const int page = findCodePage("037");
    ASSERT_GT(page, 0);
    std::vector<std::string> records;
    std::string file;
    for (int n = 1; n <= 40; ++n) {
        std::string text = "ACCOUNT " + std::to_string(1000 + n) + " HOLDER " + std::to_string(n);
        text.resize(50, ' ');
        records.push_back(text);
        file += inCodePage(text, page);
    }
    Scenario s;
    s.writeFile("EBC.DAT", file);
    // Set before the program runs, so the list is already drawn in this code page.
    s.editor->codePage = page;
    s.line("EBC.DAT").line("?");
    s.run();
    EXPECT_TRUE(s.rowTrimmed(12).starts_with("Length 50 (")) << s.screen();
    for (int n = 1; n <= 3; ++n) {
        for (int column = 1; column <= 50; ++column) {
            const Cell& cell = s.console.cell(12 + n, column);
            EXPECT_EQ(cell.codePage, page) << "record " << n << ", column " << column;
            // The cell keeps the byte as it is in the file, so it is looked up in the page's table
            // and compared with the plain text the record was made from.
            EXPECT_EQ(codePage(page).character[cell.byte],
                      char32_t(records[std::size_t(n - 1)][std::size_t(column - 1)]))
                << "record " << n << ", column " << column;
        }
    }
}

TEST(LengthGuess, AFileRemovedSinceItsNameWasGivenIsNoSuchFileAndStaysRemoved) {
    Scenario s;
    s.writeFile("GONE.DAT", customers(5));
    s.line("GONE.DAT");
    // The file is removed only once. If the program created it again, a second removal would hide
    // that from the last check.
    bool removed = false;
    // The hook waits until the length prompt is on row 11, which means the name was accepted while
    // the file still existed. It captures locals by reference, which live until run has returned.
    s.console.beforePoll = [&] {
        if (!removed && s.console.rowText(11).starts_with(lengthPrompt)) {
            std::filesystem::remove(s.path("GONE.DAT"));
            removed = true;
        }
    };
    s.line("?");
    s.run();
    EXPECT_TRUE(removed);
    EXPECT_EQ(s.rowTrimmed(11), lengthPrompt + " ?") << s.screen();
    EXPECT_EQ(s.rowTrimmed(12), "No such file.");
    EXPECT_EQ(s.rowTrimmed(13), lengthPrompt);
    EXPECT_FALSE(s.exists("GONE.DAT"));
}

}  // namespace
}  // namespace recpad::test
