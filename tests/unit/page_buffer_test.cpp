// The page buffer on real record files: what a page shows, which records reach the file, in
// which order, and the line-length check with its message.
#include "editor/page_buffer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/program_end.h"
#include "console/screen/console.h"
#include "editor/editor.h"
#include "files/record_file.h"
#include "tests/support/bells.h"
#include "tests/support/machine.h"
#include "tests/support/records.h"
#include "tests/support/temp_directory.h"

namespace recpad {
namespace {

namespace fs = std::filesystem;

using support::makeRecords;
using support::recordText;

// Members are built in the order declared and destroyed in reverse: the directory exists before
// the path inside it, and the console before the editor built on it.
class PageBufferTest : public ::testing::Test {
  protected:
    // A destructor body runs before the members go, so the data file is closed while its directory
    // is still there.
    ~PageBufferTest() override { ed.dataFile.close(); }

    // Opens `bytes` as the data file with record length `length`, window at `top`.
    void open(const std::string& bytes, int length, int32_t top = 1) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the same path is opened for records.
        std::ofstream(file, std::ios::binary) << bytes;
        openExisting(int64_t(bytes.size()), length, top);
    }
    // Sets by hand the state that the page functions read, so a test can start at a chosen top
    // record. The file must already exist with `fileSize` bytes.
    void openExisting(int64_t fileSize, int length, int32_t top) {
        EditorState& st = ed.state;
        st.recordLength = length;
        // Integer division leaves a partial record out of the count: 54 bytes at length 10 give 5
        // records.
        st.recordCount = int32_t(fileSize / length);
        st.topRecord = top;
        st.leftColumn = 1;
        st.cursorRow = 1;
        st.cursorColumn = 1;
        ed.dataFile.openRecords(file, length);
    }
    // Reads through a separate stream, so the tests compare what has reached the file, not what
    // the page holds.
    std::string fileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Record n starts at byte (n - 1) * length, so record 4 of length 10 is bytes 30 to 39. substr
    // throws when that start lies beyond the end of the file.
    std::string fileRecord(int n, int length) const {
        return fileBytes().substr(std::size_t(n - 1) * std::size_t(length), std::size_t(length));
    }
    // Row text and flag together, for comparing whole pages.
    std::string rowAndFlag(int row) { return ed.page.row(row) + (ed.page.flag(row) ? "*" : ""); }
    // Leaves the text unfitted, so a test can hand the page functions rows that are too long or
    // too short.
    void edit(int row, const std::string& text) {
        ed.page.row(row) = text;
        ed.page.flag(row) = true;
    }

    support::WorkingDirectory directory{"recpad-page"};  // throws when it cannot be made
    std::string file = directory.file("DATA.DAT");
    Console console;
    Editor ed{console};
    const support::Bells bells{console};
};

TEST(FitToRecord, CutsLongTextsAndPadsShortOnesWithBlanks) {
    const struct {
        const char* text;
        int length;
        const char* fitted;
    } cases[] = {
        {"abc", 5, "abc  "}, {"abcdefg", 5, "abcde"}, {"abcde", 5, "abcde"},
        {"", 3, "   "},      {"x", 1, "x"},           {"PAST EOF", 10, "PAST EOF  "},
    };
    for (const auto& c : cases) EXPECT_EQ(fitToRecord(c.text, c.length), c.fitted) << c.text;
}

TEST(PastEndText, IsPastEofFittedToTheRecordLength) {
    const struct {
        int length;
        std::string text;
    } cases[] = {
        {1, "P"},
        {3, "PAS"},
        {7, "PAST EO"},
        {8, "PAST EOF"},
        {20, "PAST EOF" + std::string(12, ' ')},
    };
    for (const auto& c : cases) EXPECT_EQ(pastEndText(c.length), c.text) << c.length;
    EXPECT_EQ(pastEndText(2048).size(), 2048u);
}

TEST_F(PageBufferTest, LoadPageShowsTheRecordsThenPastEndRowsAndNeverThePartialRecord) {
    open(makeRecords(5, 10) + "ZZZZ", 10);
    // Rows start with old text and a set flag, so a row the load skipped or a flag it left set
    // would show up below.
    for (int row = 1; row <= windowRows; ++row) edit(row, "stale");
    loadPage(ed);
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(rowAndFlag(row), recordText(row, 10)) << row;
    for (int row = 6; row <= windowRows; ++row) EXPECT_EQ(rowAndFlag(row), "PAST EOF  ") << row;
}

TEST_F(PageBufferTest, LoadPageFromALaterTopRecordShowsTwentyRecordsFromThere) {
    open(makeRecords(45, 7), 7, 21);
    loadPage(ed);
    // Row r shows record topRecord + r - 1, so with top 21 the rows run from record 21 to record
    // 40.
    for (int row = 1; row <= windowRows; ++row)
        EXPECT_EQ(ed.page.row(row), recordText(20 + row, 7));
}

// The largest record count there is: the rows past it must not wrap round to negative records.
TEST_F(PageBufferTest, TheLastPageOfAFileOfTheMostRecordsEndsInPastEndRows) {
    const std::string why = support::makeSparseFile(file, uint64_t(INT32_MAX));  // zero bytes
    if (!why.empty()) GTEST_SKIP() << why;
    // With this top record, rows 1 to 3 are the last three records. Row 4 would be record
    // 2147483648, one more than int32_t holds.
    openExisting(INT32_MAX, 1, INT32_MAX - 2);
    loadPage(ed);
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(ed.page.row(row), std::string(1, '\0')) << row;
    for (int row = 4; row <= windowRows; ++row) EXPECT_EQ(ed.page.row(row), "P") << row;
    // Row 3 is record 2147483647, the last byte of the file, at offset INT32_MAX - 1. The
    // unchanged size below shows that the write replaced that byte.
    edit(3, "x");
    flushPage(ed, true);
    ed.dataFile.close();
    EXPECT_EQ(fs::file_size(file), uint64_t(INT32_MAX));
    std::ifstream in(file, std::ios::binary);
    in.seekg(INT32_MAX - 1);
    EXPECT_EQ(in.get(), 'x');
}

TEST_F(PageBufferTest, FlushWritesFlaggedRowsFittedAndClearsFlagsOnlyWhenAsked) {
    const std::string data = makeRecords(5, 10);
    open(data, 10);
    loadPage(ed);
    edit(2, "LONGER-THAN-TEN");
    edit(4, "short");
    ed.page.row(3) = "unflagged!";  // edited text without its flag is not written

    // With false the flags stay set, so the same rows are still due at the next flush.
    flushPage(ed, false);
    EXPECT_EQ(fileRecord(2, 10), "LONGER-THA");
    EXPECT_EQ(fileRecord(4, 10), "short     ");
    EXPECT_EQ(fileRecord(3, 10), recordText(3, 10));
    EXPECT_EQ(fileBytes().size(), data.size());
    EXPECT_TRUE(ed.page.flag(2) && ed.page.flag(4));
    EXPECT_EQ(ed.page.row(2), "LONGER-THAN-TEN");  // the buffer keeps the row as typed

    flushPage(ed, true);
    for (int row = 1; row <= windowRows; ++row) EXPECT_FALSE(ed.page.flag(row)) << row;
}

// With a file-size limit between record 1 and record 20, only the order 1 before 20 gets
// record 1 written before the failing write of record 20 ends the program.
TEST_F(PageBufferTest, FlushWritesRowOneBeforeRowTwenty) {
    open(makeRecords(5, 10), 10);
    loadPage(ed);
    edit(1, "FIRST-ROW!");
    edit(20, "LAST-ROW!!");

    const std::string why = support::whyNoFileSizeLimit(100);
    if (!why.empty()) GTEST_SKIP() << why;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Lowers the soft limit alone, because an ordinary process may raise it again up to the hard
    // limit.
    limited.rlim_cur = 100;  // record 20 starts at byte 190
    // The default action of SIGXFSZ ends the process. While it is ignored, the write past the
    // limit fails with an error instead, which flushPage passes on as a ProgramEnd.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limited);
    bool ended = false;
    try {
        flushPage(ed, true);
    } catch (const ProgramEnd&) {
        ended = true;
    }
    // Restored before the checks, because the limit holds for the whole process and would also
    // meet later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_TRUE(ended);
    EXPECT_EQ(fileRecord(1, 10), "FIRST-ROW!");
    // Record 1 replaced bytes 0 to 9 in place and nothing of record 20 arrived, so the five
    // original records still make up the size.
    EXPECT_EQ(fileBytes().size(), 50u);
}

// A file with no whole record gets its first record from an edited row 1.
TEST_F(PageBufferTest, AFlaggedPastEndRowIsWrittenByTheFlush) {
    // Three bytes at length 10 count as no record, so row 1 is already past the end. Writing it as
    // record 1 covers the three old bytes.
    open("old", 10);
    loadPage(ed);
    EXPECT_EQ(ed.page.row(1), "PAST EOF  ");
    edit(1, "new");
    flushPage(ed, true);
    EXPECT_EQ(fileBytes(), "new       ");
}

TEST_F(PageBufferTest, ShiftForwardWritesRowOneAndMovesRowsUpWithTheirFlags) {
    open(makeRecords(25, 10), 10);
    loadPage(ed);
    edit(1, "ROW-ONE-TOO-LONG");
    edit(5, "FIVE");
    std::string expected[windowRows];
    // Taken before the shift: row 2 goes to expected[0], which is compared with the new row 1, and
    // so on. The last place is filled from record 21, which the shift has to read from the file.
    for (int row = 2; row <= windowRows; ++row) expected[row - 2] = rowAndFlag(row);
    expected[19] = recordText(21, 10);

    shiftPageForward(ed);
    EXPECT_EQ(ed.state.topRecord, 2);
    for (int row = 1; row <= windowRows; ++row)
        EXPECT_EQ(rowAndFlag(row), expected[row - 1]) << row;
    // The row that leaves the window is written, cut to the record length.
    EXPECT_EQ(fileRecord(1, 10), "ROW-ONE-TO");
    EXPECT_EQ(fileRecord(5, 10), recordText(5, 10));  // still in the buffer, not written
}

TEST_F(PageBufferTest, ShiftBackWritesRowTwentyAndMovesRowsDownWithTheirFlags) {
    // Top record 3 puts record 22 on row 20, the row that a shift back pushes out.
    open(makeRecords(25, 10), 10, 3);
    loadPage(ed);
    edit(20, "TWENTY");
    edit(1, "ONE");
    std::string expected[windowRows];
    expected[0] = recordText(2, 10);
    // Row r is stored at index r, which is compared with the new row r + 1. Row 20 has no place
    // here because it leaves the window.
    for (int row = 1; row < windowRows; ++row) expected[row] = rowAndFlag(row);

    shiftPageBack(ed);
    EXPECT_EQ(ed.state.topRecord, 2);
    for (int row = 1; row <= windowRows; ++row)
        EXPECT_EQ(rowAndFlag(row), expected[row - 1]) << row;
    EXPECT_EQ(fileRecord(22, 10), "TWENTY    ");
    EXPECT_EQ(fileRecord(3, 10), recordText(3, 10));
}

TEST_F(PageBufferTest, ShiftBackDropsAFlaggedPastEndRowTwenty) {
    const std::string data = makeRecords(25, 10);
    open(data, 10, 10);  // rows 17-20 are records 26-29, past the end
    loadPage(ed);
    edit(20, "NOWHERE");
    // Row 20 stands for record 29 of 25. Writing it would lengthen the file, so the shift drops
    // it, although a flush does write a flagged row past the end.
    shiftPageBack(ed);
    EXPECT_EQ(fileBytes(), data);
    EXPECT_EQ(rowAndFlag(20), "PAST EOF  ");  // old row 19
    EXPECT_EQ(rowAndFlag(1), recordText(9, 10));
}

TEST_F(PageBufferTest, LengthCheckBlanksTheMessageFieldAndFindsTheFirstWrongRow) {
    open(makeRecords(25, 10), 10);
    loadPage(ed);
    console.resetScrollRegion();
    console.moveCursor(22, 49);
    // One character, 29 letters and two digits make 32, so the message field is columns 50 to 78.
    // In the row text below, column c is index c - 1.
    console.printText("<" + std::string(29, 'J') + "67");  // columns 49-80
    ed.state.cursorRow = 7;
    ed.state.cursorColumn = 33;
    EXPECT_EQ(checkLineLengths(ed), 0);
    const std::string row22 = console.rowText(22);
    EXPECT_EQ(row22.substr(48, 1), "<");
    EXPECT_EQ(row22.substr(49, 29), std::string(29, ' '));
    EXPECT_EQ(row22.substr(78), "67");  // columns 79-80 are not the message field's
    EXPECT_EQ(console.cursorRow, 7);
    EXPECT_EQ(console.cursorColumn, 33);

    // Row 9 gets 11 characters and row 4 gets 9. The check answers the lowest wrong row, so row 9
    // is found once row 4 has its ten characters again.
    ed.page.row(9) += "x";
    ed.page.row(4).pop_back();
    EXPECT_EQ(checkLineLengths(ed), 4);
    ed.page.row(4) += "y";
    EXPECT_EQ(checkLineLengths(ed), 9);
    ed.page.row(9) = pastEndText(10);
    EXPECT_EQ(checkLineLengths(ed), 0);
}

TEST_F(PageBufferTest, WrongLengthReportRingsShowsTheLengthAndPutsTheCursorOnTheRow) {
    open(makeRecords(25, 80), 80);
    loadPage(ed);
    console.resetScrollRegion();
    ed.page.row(4) += "!";
    ed.state.cursorRow = 12;
    ed.state.cursorColumn = 17;
    // Called first, as it blanks the field in which the report then puts its message.
    checkLineLengths(ed);
    reportWrongLength(ed, 4);
    EXPECT_EQ(bells.count(), 1);
    EXPECT_EQ(console.rowText(22).substr(49, 29), "LENGTH= 81 " + std::string(18, ' '));
    // The cursor goes to the reported row 4, not to the state's row 12, but keeps the state's
    // column.
    EXPECT_EQ(console.cursorRow, 4);
    EXPECT_EQ(console.cursorColumn, 17);
    EXPECT_EQ(ed.page.row(4).size(), 81u);  // nothing else changes
    EXPECT_EQ(fileRecord(4, 80), recordText(4, 80));
}

}  // namespace
}  // namespace recpad
