/*
 * Checks texts that are stored with 128 added to each byte: that they restore to printable text,
 * that their readable form is absent from the executable, and that printing leaves the stored
 * bytes alone. One table feeds the two tests that go over the texts, while the printing tests fill
 * a Console and compare its rows with what restoreHidden gives. That function is the yardstick
 * throughout, so the first test checks it byte by byte.
 */
#include "editor/hidden_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "console/screen/console.h"
#include "tests/support/machine.h"
#include "tests/support/text.h"

namespace recpad {
namespace {

struct Named {
    const char* name;
    HiddenView text;
};

// A text without a row here is checked neither for its encoding nor for being absent from the
// executable.
const Named allTexts[] = {
    {"banner line 1", bannerLine1},          {"banner line 2", bannerLine2},
    {"banner line 3", bannerLine3},          {"banner line 4", bannerLine4},
    {"banner line 5", bannerLine5},          {"banner line 6", bannerLine6},
    {"banner line 7", bannerLine7},          {"banner line 8", bannerLine8},
    {"candidate heading", candidateHeading}, {"near-candidate heading", nearCandidateHeading},
    {"range message", rangeMessage},         {"warning heading", warningHeading},
    {"warning line 2", warningLine2},        {"warning line 3", warningLine3},
};

using support::trimmed;

TEST(HiddenTexts, EveryStoredByteIsRaisedBy128AndRestoresToPrintableText) {
    for (const Named& t : allTexts) {
        SCOPED_TRACE(t.name);
        const std::string restored = restoreHidden(t.text);
        ASSERT_EQ(restored.size(), t.text.size());
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            EXPECT_GE(t.text[i], 128) << "byte " << i;
            // The cast keeps the character from turning negative where char is signed: a stored
            // 193 must come back as 65, 'A'.
            EXPECT_EQ(int(static_cast<unsigned char>(restored[i])), t.text[i] - 128);
            EXPECT_TRUE(restored[i] >= 32 && restored[i] < 127) << "byte " << i;
        }
        EXPECT_NE(restored.front(), ' ') << "a leading blank would shift the centring";
        EXPECT_NE(restored.back(), ' ');
    }
}

// Lengths are passed for both strings, so the zero bytes of a program image do not end the search.
bool contains(const std::string& haystack, const std::string& needle) {
    return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// The texts are restored here at run time; if the readable form had reached the program file
// (a literal kept beside the encoded copy), it would be found in this test's own executable,
// which links the same editor library.
TEST(HiddenTexts, NoTextIsReadableInTheProgramFile) {
    const std::string why = support::whyNoProcFile("/proc/self/exe");
    if (!why.empty()) GTEST_SKIP() << why << ": the test reads its own executable";
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string image = bytes.str();
    ASSERT_GT(image.size(), 0u);
    for (const Named& t : allTexts) {
        SCOPED_TRACE(t.name);
        const std::string stored(t.text.begin(), t.text.end());
        // Finding the encoded bytes shows that the image was read and the search works; without
        // this, the next check would also pass on an image cut short.
        EXPECT_TRUE(contains(image, stored)) << "the encoded text is in the file";
        EXPECT_FALSE(contains(image, restoreHidden(t.text)));
    }
}

TEST(HiddenTexts, PrintingRestoresACopyAndEndsTheLineEachTime) {
    Console console;
    // A copy taken before printing, to show at the end that restoring did not write into the
    // stored bytes.
    const std::string before(rangeMessage.bytes().begin(), rangeMessage.bytes().end());
    printHidden(console, rangeMessage);
    printHidden(console, rangeMessage);
    EXPECT_EQ(trimmed(console.rowText(1)), restoreHidden(rangeMessage));
    EXPECT_EQ(trimmed(console.rowText(2)), restoreHidden(rangeMessage));
    EXPECT_EQ(console.cursorRow, 3);
    EXPECT_EQ(console.cursorColumn, 1);
    EXPECT_EQ(std::string(rangeMessage.bytes().begin(), rangeMessage.bytes().end()), before);
}

// At 79 characters the one spare column goes to the right, since 1 / 2 rounds down to no blanks on
// the left.
constexpr HiddenText text79{
    "A line of seventy-nine characters starts in the first column of the screen row."};
constexpr HiddenText text80{
    "A text of eighty characters or more is printed from the column the cursor is in."};

TEST(HiddenTexts, CentringLeavesTheExtraBlankColumnsOnTheRight) {
    const struct {
        const char* name;
        HiddenView text;
        int firstColumn;
        int lastColumn;
    } cases[] = {
        {"51: 14 blanks left, 15 right", bannerLine1, 15, 65},
        {"47", bannerLine2, 17, 63},
        {"20: 29 left, 31 right", bannerLine3, 30, 49},
        {"37", bannerLine4, 22, 58},
        {"62", bannerLine5, 9, 70},
        {"39", bannerLine7, 21, 59},
        {"8", warningHeading, 36, 43},
        {"79 starts in column 1", text79, 1, 79},
        {"80 fills the row", text80, 1, 80},
    };
    // The blanks on the left are half the spare columns, rounded down: 51 characters leave 29, so
    // 14 go left, and the text fills columns 15 to 65.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        printHiddenCentred(console, c.text);
        const std::string row = console.rowText(1);
        const std::string text = restoreHidden(c.text);
        EXPECT_EQ(row.substr(std::size_t(c.firstColumn - 1), text.size()), text);
        EXPECT_EQ(row.find_first_not_of(' '), std::size_t(c.firstColumn - 1));
        // The blanks on the left still count in this size, which makes it the last column used.
        EXPECT_EQ(trimmed(row).size(), std::size_t(c.lastColumn));
        // The 80-character text must also end on row 2: filling the row and ending the line may
        // move the cursor down only once between them.
        EXPECT_EQ(console.cursorRow, 2);
        EXPECT_EQ(console.cursorColumn, 1);
    }
}

}  // namespace
}  // namespace recpad
