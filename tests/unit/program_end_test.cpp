#include "base/program_end.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/screen/closing.h"
#include "console/screen/console.h"
#include "tests/support/text.h"

namespace recpad {
namespace {

using support::trimmed;

// Catches the thrown end and hands it back as a value. The default argument is evaluated where
// errorAt is called, so the place it names is the caller's line and not one in this helper.
ProgramEnd errorAt(int number, std::source_location where = std::source_location::current()) {
    try {
        failWithError(number, where);
    } catch (const ProgramEnd& stop) {
        return stop;
    }
    return {};
}

TEST(ErrorEnd, FailWithErrorCarriesTheNumberAndWhereItWasRaised) {
    // Taken once and passed on, so the expected line and file are exactly the ones that were
    // raised.
    const auto here = std::source_location::current();
    ProgramEnd stop = errorAt(5, here);
    EXPECT_EQ(stop.kind, ProgramEnd::Kind::error);
    EXPECT_EQ(stop.errorNumber, 5);
    EXPECT_EQ(stop.line, here.line());
    EXPECT_STREQ(stop.file, here.file_name());
}

TEST(ErrorReport, NumberInTwoDigitsModulePaddedToEightAndAHexAddress) {
    const struct {
        int number;
        const char* start;
    } cases[] = {
        {5, "Error 05 occurred in module RECPAD   at address "},
        {52, "Error 52 occurred in module RECPAD   at address "},
        {6, "Error 06 occurred in module RECPAD   at address "},
    };
    // RECPAD has six letters, so two blanks of padding and one separating blank stand before "at".
    for (const auto& c : cases) {
        std::string report = errorReport(errorAt(c.number));
        EXPECT_EQ(report.substr(0, std::string(c.start).size()), c.start);
        // regex_match has to match the whole text, so nothing may follow the last four digits.
        EXPECT_TRUE(std::regex_match(report, std::regex(".* at address [0-9A-F]{4}:[0-9A-F]{4}")))
            << report;
    }
}

TEST(ErrorReport, AddressNamesTheFailingPlace) {
    ProgramEnd first{ProgramEnd::Kind::error, 5, 0, 0x2A, "console/console.cpp"};
    ProgramEnd second{ProgramEnd::Kind::error, 5, 0, 0x2B, "/elsewhere/console/console.cpp"};
    ProgramEnd other{ProgramEnd::Kind::error, 5, 0, 0x2A, "console/number.cpp"};
    // The digits after the colon are the line, 0x2A giving 002A. The last five characters are the
    // colon and these digits; what stands before them depends on the file's name without its
    // directory.
    std::string a = errorReport(first), b = errorReport(second), c = errorReport(other);
    EXPECT_EQ(a.substr(a.size() - 5), ":002A");
    EXPECT_EQ(b.substr(b.size() - 5), ":002B");
    EXPECT_EQ(a.substr(0, a.size() - 5), b.substr(0, b.size() - 5));  // same file, any path
    EXPECT_NE(a, c);
}

TEST(ProgramFinish, ErrorPrintsALineEndTheReportAndALineEnd) {
    Console console;
    console.moveCursor(10, 5);
    console.printText("abc");
    ProgramEnd stop{ProgramEnd::Kind::error, 64, 0, 7, "x.cpp"};
    // The cursor stands behind "abc" on row 10. The first line end brings the report to row 11,
    // the second leaves the cursor at the start of row 12.
    finishProgram(console, stop);
    EXPECT_EQ(trimmed(console.rowText(10)), "    abc");
    EXPECT_EQ(trimmed(console.rowText(11)), errorReport(stop));
    EXPECT_EQ(console.cursorRow, 12);
    EXPECT_EQ(console.cursorColumn, 1);
}

TEST(ProgramFinish, OtherEndsPrintNothingWithoutTheDialogue) {
    for (auto kind : {ProgramEnd::Kind::normal, ProgramEnd::Kind::breakKey,
                      ProgramEnd::Kind::inputEnded, ProgramEnd::Kind::signal}) {
        Console console;
        console.moveCursor(10, 5);
        finishProgram(console, ProgramEnd{kind});
        for (int row = 1; row <= screenRows; ++row) EXPECT_EQ(trimmed(console.rowText(row)), "");
        EXPECT_EQ(console.cursorRow, 10);
        EXPECT_EQ(console.cursorColumn, 5);
    }
}

TEST(ProgramFinish, InteractiveBreakOrErrorShowsTheClosingDialogueAndDropsTypedAheadKeys) {
    for (auto kind :
         {ProgramEnd::Kind::breakKey, ProgramEnd::Kind::inputEnded, ProgramEnd::Kind::error}) {
        Console console;
        console.interactive = true;
        console.moveCursor(5, 1);
        console.printText("> abc*Break*");
        console.pendingKeys = {Key::byte('x'), Key::byte('\r')};
        finishProgram(console, ProgramEnd{kind, 5});
        int dialogueRow = kind == ProgramEnd::Kind::error ? 8 : 6;
        EXPECT_EQ(trimmed(console.rowText(dialogueRow)), "Hit any key to return to system");
        EXPECT_EQ(console.cursorRow, dialogueRow + 1);
        EXPECT_EQ(console.cursorColumn, 1);
        EXPECT_TRUE(console.pendingKeys.empty());
    }
}

// A finishing command leaves the screen as it was; a signal ends at once.
TEST(ProgramFinish, NormalOrSignalEndShowsNoDialogueOnATerminalEither) {
    for (auto kind : {ProgramEnd::Kind::normal, ProgramEnd::Kind::signal}) {
        Console console;
        console.interactive = true;
        console.moveCursor(1, 1);
        console.pendingKeys = {Key::byte('x')};
        finishProgram(console, ProgramEnd{kind, 0, 15});
        for (int row = 1; row <= screenRows; ++row) EXPECT_EQ(trimmed(console.rowText(row)), "");
        EXPECT_EQ(console.cursorRow, 1);
        EXPECT_EQ(console.pendingKeys.size(), 1u) << "no key was waited for";
    }
}

TEST(ProgramFinish, DialogueFromRowTwentyFiveBelowANarrowRegion) {
    Console console;
    console.interactive = true;
    // Row 25 lies outside this region, so "help" has to stay where it is while the report and the
    // dialogue scroll within rows 22 to 24.
    console.setScrollRegion(22, 24);
    console.moveCursor(25, 30);
    console.printText("help");
    ProgramEnd stop{ProgramEnd::Kind::error, 5, 0, 1, "x.cpp"};
    finishProgram(console, stop);
    EXPECT_EQ(trimmed(console.rowText(25)), std::string(29, ' ') + "help");
    EXPECT_EQ(trimmed(console.rowText(23)), "Hit any key to return to system");
    EXPECT_EQ(trimmed(console.rowText(22)), "");  // the report has scrolled out of the region
    EXPECT_EQ(console.cursorRow, 24);
}

}  // namespace
}  // namespace recpad
