// recpad's own screens as a user sees them in a real terminal: the banner and the first prompt,
// an error report with the closing dialogue, and the editing screen with its glyphs and bar.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/display_codes.h"
#include "text/glyphs.h"

namespace recpad::e2e {
namespace {

namespace fs = std::filesystem;

const std::string helpLine = " ^KD=Done   ^KT=Transfer/remove deletes   ^KQ=Quit, don't save";

using support::displayCode;

// What a piece of output draws: everything but the control sequences (CSI) that place the
// cursor and set attributes.
std::string glyphsDrawn(std::string_view bytes) {
    std::string drawn;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b' || i + 1 == bytes.size() || bytes[i + 1] != '[') {
            drawn += bytes[i];
            continue;
        }
        i += 2;
        while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
    }
    return drawn;
}

TEST(Screens, BannerLinesAreCentredAndTheNamePromptStandsOnRow10) {
    TestDirectory dir;
    PtySession s(dir.launch());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    const struct {
        std::size_t first, last;  // the columns the line occupies
    } banner[] = {{15, 65}, {17, 63}, {30, 49}, {22, 58}, {9, 70}, {17, 63}, {21, 59}};
    for (int row = 1; row <= 7; ++row) {
        SCOPED_TRACE("banner row " + std::to_string(row));
        const std::string text = s.rowText(row);
        EXPECT_EQ(text.find_first_not_of(' ') + 1, banner[row - 1].first) << s.screenText();
        EXPECT_EQ(text.size(), banner[row - 1].last);
    }
    EXPECT_EQ(s.rowText(8), "");
    EXPECT_EQ(s.rowText(9).find_first_not_of(' '), 0u);
    EXPECT_EQ(s.rowText(9).size(), 69u);
    // The program file holds each banner line only raised by 128, never as it is shown.
    std::ifstream in(RECPAD_BINARY, std::ios::binary);
    const std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(program.empty());
    for (int row : {1, 2, 3, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE("banner row " + std::to_string(row));
        std::string line = s.rowText(row);
        line.erase(0, line.find_first_not_of(' '));
        std::string raised = line;
        for (char& c : raised) c = char(static_cast<unsigned char>(c) + 128);
        EXPECT_EQ(program.find(line), std::string::npos) << line;
        EXPECT_NE(program.find(raised), std::string::npos) << line;
    }
    EXPECT_EQ(s.rowText(promptRow), fileNamePrompt.substr(0, fileNamePrompt.size() - 1));
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_EQ(s.cursor().row, promptRow);
    EXPECT_EQ(s.cursor().column, int(fileNamePrompt.size()) + 1);
    s.sendKeys(key::ctrlC);
    ASSERT_TRUE(s.waitForText(promptRow + 1, closingText));
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

TEST(Screens, APathThroughAMissingDirectoryEndsWithError76AndTheClosingDialogue) {
    TestDirectory dir;
    PtySession s(dir.launch());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys("NODIR/DATA.DAT" + key::enter);
    const std::string report = "Error 76 occurred in module RECPAD   at address ";
    EXPECT_TRUE(s.waitForText(promptRow, fileNamePrompt + "NODIR/DATA.DAT"));
    // A line end after the input's own, the report, a line end, then the dialogue's line end.
    EXPECT_TRUE(s.waitForText(promptRow + 2, report));
    EXPECT_EQ(s.rowText(promptRow + 2).size(), report.size() + 9);  // "XXXX:XXXX"
    EXPECT_TRUE(s.waitForText(promptRow + 4, closingText));
    EXPECT_EQ(s.rowText(promptRow + 1), "");
    EXPECT_EQ(s.rowText(promptRow + 3), "");
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    EXPECT_TRUE(endedWithStatus(s.waitForExit(), 76));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_TRUE(s.waitForText(1, report)) << "written again after the restore";
    EXPECT_FALSE(fs::exists(dir.path + "/NODIR"));
    const std::string beforeRestore = s.rawOutput().substr(0, s.rawOutput().find("\x1b[?1049l"));
    EXPECT_TRUE(onlyOwnControls(beforeRestore));
}

// Four records of 64 bytes hold every byte value once; none of them may act on the terminal.
TEST(Screens, TheEditingScreenShowsEveryByteAsAGlyphWithTheSeparatorAndTheReverseBar) {
    std::string data;
    for (int b = 0; b < 256; ++b) data += char(b);
    const std::string fifth = "the fifth record: plain text" + std::string(36, '.');
    data += fifth;
    TestDirectory dir;
    dir.write("DATA.DAT", data);
    PtySession s(dir.launch());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys("DATA.DAT" + key::enter);
    ASSERT_TRUE(s.waitForText(promptRow + 1, lengthPrompt));
    s.sendKeys("64" + key::enter);
    ASSERT_TRUE(s.waitForText(25, "COL 1"));

    for (int b = 0; b < 256; ++b) {
        const int row = 1 + b / 64, column = 1 + b % 64;
        EXPECT_EQ(s.cellGlyph(row, column), glyphOf(displayCode(static_cast<unsigned char>(b))))
            << "byte " << b << " at row " << row << ", column " << column;
    }
    for (int row = 1; row <= 4; ++row)
        for (int column = 65; column <= 80; ++column)
            EXPECT_EQ(s.cellGlyph(row, column), U' ') << row << ", " << column;
    EXPECT_EQ(s.cellGlyph(1, 28), U'\u2190');  // the Esc byte
    EXPECT_EQ(s.rowText(5), fifth);
    for (int row = 6; row <= 20; ++row) EXPECT_EQ(s.rowText(row), "PAST EOF") << row;
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(s.cellGlyph(21, column), U'\u2550') << column;
        EXPECT_EQ(s.attributes(25, column).reverseBar(), column <= 62) << column;
        EXPECT_TRUE(s.attributes(24, column).normal()) << column;
    }
    EXPECT_EQ(s.rowText(22), "File: DATA.DAT");
    EXPECT_EQ(s.rowText(23), "Current record #:   1");
    EXPECT_EQ(s.rowText(24), "Total records in file:  5   Record length= 64");
    EXPECT_EQ(s.rowText(25), helpLine + std::string(6, ' ') + "COL 1");
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_EQ(s.cursor().row, 1);
    EXPECT_EQ(s.cursor().column, 1);

    // Each key sends only the cells it changed: the glyphs drawn, once the control sequences
    // that place them are left out, are just the changed ones.
    const struct {
        const char* name;
        std::string keys;
        int row;
        const char* rowShows;  // how the row starts once the key's answer is out
        const char* drawn;
    } steps[] = {
        {"a cursor move", key::down, 23, "Current record #:   2", "2"},
        {"a typed character", "Z", 25, "COL 2", "Z2"},
        {"a repaint of an unchanged window", key::home, 25, "COL 1", "1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t before = s.rawOutput().size();
        s.sendKeys(step.keys);
        const std::string shown =
            step.row == 25 ? helpLine + "      " + step.rowShows : std::string(step.rowShows);
        ASSERT_TRUE(s.waitForText(step.row, shown));
        EXPECT_EQ(glyphsDrawn(s.rawOutput().substr(before)), step.drawn);
    }
    EXPECT_EQ(s.cellGlyph(2, 1), U'Z');
    EXPECT_EQ(s.cursor().row, 2);
    EXPECT_EQ(s.cursor().column, 1);
    EXPECT_TRUE(onlyOwnControls(s.rawOutput()));

    s.sendKeys("\x0bQ");  // Ctrl-K Q: the edit is not written
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(dir.read("DATA.DAT"), data);
}

}  // namespace
}  // namespace recpad::e2e
