// The command line: FILE and LENGTH answer the first prompts as if typed, --help and
// --version print and leave, and a command line recpad cannot take is refused in one line.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

// Runs recpad with different command lines and checks its exit status, its output, the screen it
// draws and the files it leaves behind. Runs through runCaptured keep standard output and standard
// error apart, while a PtySession gives the program a terminal whose cells, cursor, bells and raw
// bytes can be inspected. Tests work in a fresh TestDirectory, so the order in which they run does
// not matter. In the interactive tests a wait for known text comes before the next keys or checks,
// because the program draws at its own pace. Where the command line stands in for typing, a second
// session with typed keys supplies the expected screen.
const std::string enterAlternateScreen = "\033[?1049h";

// Both screens hold the same glyphs in the same colours, and the cursor stands alike.
testing::AssertionResult sameScreen(const PtySession& typed, const PtySession& given) {
    // Walks the whole 25 by 80 screen and stops at the first cell that differs, so the failure
    // names one position and prints both screens in full.
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // Colours are compared through two predicates, reverse bar and normal. A difference
            // that changes neither of them does not count as a mismatch.
            const CellAttributes a = typed.attributes(row, column),
                                 b = given.attributes(row, column);
            if (typed.cellGlyph(row, column) != given.cellGlyph(row, column) ||
                a.reverseBar() != b.reverseBar() || a.normal() != b.normal())
                return testing::AssertionFailure()
                       << "cell " << row << "," << column << " differs\ntyped:\n"
                       << typed.screenText() << "\ngiven:\n"
                       << given.screenText();
        }
    }
    // The cursor is compared after the cells, so a cursor failure means that the glyphs already
    // matched.
    const CursorState a = typed.cursor(), b = given.cursor();
    if (a.row != b.row || a.column != b.column || a.visible != b.visible)
        return testing::AssertionFailure() << "the cursors differ: " << a.row << "," << a.column
                                           << " and " << b.row << "," << b.column;
    return testing::AssertionSuccess();
}

TEST(CommandLine, HelpGoesToStandardOutputAndNamesEveryOption) {
    TestDirectory dir;
    Captured run = runCaptured(dir, {"--help"});
    EXPECT_TRUE(endedNormally(run.status));
    EXPECT_EQ(run.err, "");
    // Comparing the position with 0 demands that the usage line opens the output; text printed
    // ahead of it would fail even though the line is there.
    EXPECT_EQ(run.out.find("Usage: recpad [OPTIONS] [FILE [LENGTH]]\n"), 0u) << run.out;
    for (const char* option : {"-R, --read-only", "-t, --transfer TARGET", "-f, --force", "--guess",
                               "-h, --help", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_EQ(runCaptured(dir, {"-h"}).out, run.out);
    // The width is counted in bytes per line without the newline, so a line of exactly 80 still
    // passes.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << "wider than a terminal: " << line;
}

TEST(CommandLine, HelpAndVersionLeaveTheTerminalAlone) {
    for (const std::string option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        TestDirectory dir;
        PtySession s(withArguments(dir, {option}));
        EXPECT_TRUE(endedNormally(s.waitForExit()));
        // This sequence is the usual request for the alternate screen. The next check, for a lone
        // escape byte, is wider and covers it too, but this one names the more telling failure.
        EXPECT_EQ(s.rawOutput().find(enterAlternateScreen), std::string::npos);
        EXPECT_EQ(s.rawOutput().find('\033'), std::string::npos);
        EXPECT_TRUE(s.terminalRestored());
        // The directory starts empty, so a single name in it would mean that printing help or the
        // version had created a file.
        EXPECT_TRUE(dir.names().empty());
    }
}

TEST(CommandLine, VersionIsTheProjectVersion) {
    TestDirectory dir;
    Captured run = runCaptured(dir, {"--version"});
    EXPECT_TRUE(endedNormally(run.status));
    // The first operand is made a std::string so that the + signs join text; the whole output must
    // match, down to the single newline.
    EXPECT_EQ(run.out, std::string("recpad ") + RECPAD_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Help and the version are the whole of what was asked: a full disk under them is no success.
TEST(CommandLine, HelpAndVersionThatCannotBeWrittenEndWithStatus1) {
    // Linux offers /dev/full as a device on which a write fails with "no space left". A system
    // without it cannot stage the failure, so the test is skipped there and not failed.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
    for (const std::string option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // Goes through the shell because the redirections are its work. Standard error is
        // discarded, so the exit status alone is judged.
        const std::string command =
            std::string(RECPAD_BINARY) + " " + option + " >/dev/full 2>/dev/null";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only once
        // WIFEXITED has held, hence the ASSERT.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
}

// Each refusal: one line on standard error, status 2, nothing created or changed, and nothing
// on the terminal but that line.
TEST(CommandLine, BadCommandLinesAreRefusedInOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string help = "; try 'recpad --help'";
    const std::vector<Case> cases = {
        {{"-x"}, "recpad: unknown option '-x'"},
        {{"--frobnicate"}, "recpad: unknown option '--frobnicate'"},
        {{"--help=yes"}, "recpad: option --help takes no value"},
        {{"DATA.DAT", "10", "extra"}, "recpad: too many arguments, from 'extra' on"},
        {{"DATA.DAT", "abc"}, "recpad: LENGTH 'abc' is not a whole number from 1 to 2048, or C"},
        {{"DATA.DAT", "0"}, "recpad: LENGTH '0' is not a whole number from 1 to 2048, or C"},
        {{"DATA.DAT", "2049"}, "recpad: LENGTH '2049' is not a whole number from 1 to 2048, or C"},
        {{"DATA.DAT", "1.5"}, "recpad: LENGTH '1.5' is not a whole number from 1 to 2048, or C"},
        {{""}, "recpad: the FILE argument is empty"},
        {{"-t"}, "recpad: option -t needs a value, TARGET"},
        {{"DATA.DAT", "10", "--transfer"}, "recpad: option --transfer needs a value, TARGET"},
        {{"-t", "OUT.DAT"}, "recpad: --transfer needs FILE and LENGTH"},
        {{"-t", "OUT.DAT", "DATA.DAT"}, "recpad: --transfer needs FILE and LENGTH"},
        {{"-t", "OUT.DAT", "DATA.DAT", "C"}, "recpad: --transfer needs a record length, not C"},
        {{"-t", "", "DATA.DAT", "10"}, "recpad: the TARGET of --transfer is empty"},
        {{"-t", "OUT.DAT", "DATA.DAT", "10", "x"}, "recpad: too many arguments, from 'x' on"},
        {{"-f", "DATA.DAT", "10"}, "recpad: --force goes with --transfer"},
        {{"-R", "-t", "OUT.DAT", "DATA.DAT", "abc"},
         "recpad: LENGTH 'abc' is not a whole number from 1 to 2048, or C"},
        {{"-\x1b[2J"}, "recpad: unknown option '-\\x1B'"},
        {{"DATA.DAT", "\x1b]0;x\x07"},
         "recpad: LENGTH '\\x1B]0;x\\x07' is not a whole number from 1 to 2048, or C"},
        {{"bad\xff.dat"},
         "recpad: FILE holds a character that code page 437 cannot show, or bytes that are no "
         "UTF-8"},
        {{"--guess"}, "recpad: --guess needs FILE"},
        {{"--guess", "DATA.DAT", "10"}, "recpad: --guess takes FILE only, no LENGTH"},
        {{"--guess", "DATA.DAT", "c"}, "recpad: --guess takes FILE only, no LENGTH"},
        {{"--guess=yes", "DATA.DAT"}, "recpad: option --guess takes no value"},
        {{"--guess", "-t", "OUT.DAT", "DATA.DAT", "10"},
         "recpad: --guess and --transfer go each on its own"},
        {{"-t", "A.DAT", "-t", "B.DAT", "DATA.DAT", "10"}, "recpad: option -t is given twice"},
        {{"--transfer=A.DAT", "-tB.DAT", "DATA.DAT", "10"}, "recpad: option -t is given twice"},
        {{"-RR", "DATA.DAT", "10"}, "recpad: option -R is given twice"},
        {{"--csv", "--csv", "DATA.DAT", "10"}, "recpad: option --csv is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        dir.write("DATA.DAT", records(1, 3, 10));
        const auto before = dir.contents();
        Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 2));
        EXPECT_EQ(run.err, c.message + help + "\n");
        EXPECT_EQ(run.out, "");
        PtySession s(withArguments(dir, c.arguments));
        EXPECT_TRUE(endedWithStatus(s.waitForExit(), 2));
        EXPECT_EQ(s.rawOutput(), c.message + help + "\r\n");
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_EQ(dir.contents(), before);
    }
}

// The same keys typed, and the same answers given on the command line, lead to the same
// screen, cell for cell; the remaining keys are typed in both.
struct Answered {
    std::string name;
    std::vector<std::string> arguments;  // FILE [LENGTH]
    std::string typed;                   // what the user would type for them
    int row;
    std::string waitFor;  // on that row, once both sessions have come that far
};

TEST(CommandLine, FileAndLengthAnswerTheFirstPromptsAsIfTyped) {
    // The missing-file case types the name alone although the arguments carry a length too: once
    // the name is refused, the given 10 is dropped, and both sessions must stand at the second
    // file name prompt. Its row is promptRow + 2 because the error message takes the row between.
    const std::vector<Answered> cases = {
        {"editing screen", {"DATA.DAT", "10"}, "DATA.DAT\r10\r", 25, "COL 1"},
        {"length C lists and waits", {"DATA.DAT", "c"}, "DATA.DAT\rc\r", 14, lengthPrompt},
        {"partial record warning", {"PART.DAT", "10"}, "PART.DAT\r10\r", 15, "Press C"},
        {"file only", {"DATA.DAT"}, "DATA.DAT\r", promptRow + 1, lengthPrompt},
        {"missing file, then both typed",
         {"NONE.DAT", "10"},
         "NONE.DAT\r",
         promptRow + 2,
         fileNamePrompt},
        {"accented name",
         {"d\xc3\xa4t\xc3\xa4.dat", "10"},
         "d\xc3\xa4t\xc3\xa4.dat\r10\r",
         22,
         "File: d\xc3\xa4t\xc3\xa4.dat"},
    };
    for (const Answered& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        dir.write("DATA.DAT", records(1, 30, 10));
        dir.write("PART.DAT", records(1, 3, 10) + "xyz");
        dir.write("d\xc3\xa4t\xc3\xa4.dat", records(1, 5, 10));
        PtySession typed(dir.launch());
        // Keys are sent once the first prompt is up; the session given arguments has no such step,
        // since its answers are there from the start.
        ASSERT_TRUE(typed.waitForText(promptRow, fileNamePrompt));
        typed.sendKeys(c.typed);
        ASSERT_TRUE(typed.waitForText(c.row, c.waitFor));
        PtySession given(withArguments(dir, c.arguments));
        ASSERT_TRUE(given.waitForText(c.row, c.waitFor));
        EXPECT_TRUE(sameScreen(typed, given));
        // Bells leave no trace on the screen, so they are compared apart from it.
        EXPECT_EQ(given.bells(), typed.bells());
    }
}

// After a refused name the user types both answers; the given length is not used again.
TEST(CommandLine, AfterARefusedFileTheUserTypesNameAndLength) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 30, 10));
    PtySession s(withArguments(dir, {"NONE.DAT", "10"}));
    ASSERT_TRUE(s.waitForText(promptRow + 1, "No such file."));
    ASSERT_TRUE(s.waitForText(promptRow + 2, fileNamePrompt));
    s.sendKeys("DATA.DAT\r");
    EXPECT_TRUE(s.waitForText(promptRow + 3, lengthPrompt));
    EXPECT_EQ(s.cursor().row, promptRow + 3);
    // The cursor must stand directly behind the prompt. Had the 10 from the command line been used
    // again, its echo would have moved the cursor further right.
    EXPECT_EQ(s.cursor().column, int(lengthPrompt.size()) + 1);
    s.sendKeys("10\r");
    EXPECT_TRUE(s.waitForText(25, "COL 1"));
    EXPECT_TRUE(dir.names() == std::set<std::string>{"DATA.DAT"});
    EXPECT_TRUE(finishWithSave(s));
}

// Ctrl-B goes back to the length prompt, which then waits for a typed answer.
TEST(CommandLine, CtrlBAfterGivenAnswersAsksForATypedLength) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 30, 10));
    PtySession s(withArguments(dir, {"DATA.DAT", "10"}));
    ASSERT_TRUE(s.waitForText(25, "COL 1"));
    s.sendKeys("\x02");
    ASSERT_TRUE(s.waitForScreen({"Record length (1-2048, or C to compute):"}));
    // A length other than the given 10 is typed, so the status line can tell a fresh answer from a
    // reused one.
    s.sendKeys("5\r");
    // The blank after the 5 keeps a longer number that begins with 5 from matching.
    EXPECT_TRUE(s.waitForText(24, "Record length= 5 "));
    EXPECT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("DATA.DAT"), records(1, 30, 10));
}

// A name starting with a dash is given after "--"; a name with blanks and quotes is one word.
TEST(CommandLine, NamesAreTakenByteForByte) {
    // The second name holds blanks, quotes and a command substitution, which would come out
    // changed if a shell or a word splitter handled it on the way.
    for (const std::string& name : {std::string("-x.dat"), std::string("a 'b' $(c).dat")}) {
        SCOPED_TRACE(name);
        TestDirectory dir;
        dir.write(name, records(1, 3, 10));
        PtySession s(withArguments(dir, {"--", name, "10"}));
        ASSERT_TRUE(s.waitForText(22, "File: " + name));
        EXPECT_TRUE(finishWithSave(s));
        // Exactly one name after saving shows that the file was opened under its own name and that
        // no altered copy or leftover stands beside it.
        EXPECT_EQ(dir.names(), std::set<std::string>{name});
    }
}

// -R: the editing screen says read only in the file line, a refused edit rings and says
// READ ONLY in the message field, and the file's bytes and time stay as they were.
TEST(CommandLine, ReadOnlyShowsItAndRefusesEditsOnTheScreen) {
    for (const std::string option : {"-R", "--read-only"}) {
        SCOPED_TRACE(option);
        TestDirectory dir;
        const std::string data = records(1, 30, 10);
        dir.write("DATA.DAT", data);
        struct stat before {};
        ASSERT_EQ(stat(dir.file("DATA.DAT").c_str(), &before), 0);
        PtySession s(withArguments(dir, {option, "DATA.DAT", "10"}));
        ASSERT_TRUE(s.waitForText(25, "COL 1"));
        s.sendKeys("X");
        // Built from the top down: twenty records on rows 1 to 20, the separator on row 21 and
        // four status rows to row 25. With 30 records in the file the first page is full.
        std::vector<std::string> screen;
        for (int n = 1; n <= 20; ++n) screen.push_back(recordText(n, 10));
        std::string separator;
        // The character takes several bytes in UTF-8, so the row is built by appending 80 times;
        // the fill constructor of std::string repeats a single char.
        for (int i = 0; i < 80; ++i) separator += "\u2550";
        screen.push_back(separator);
        // "File: DATA.DAT (read only)" is 26 characters long; with 23 blanks after it, READ ONLY
        // begins in column 50.
        screen.push_back("File: DATA.DAT (read only)" + std::string(23, ' ') + "READ ONLY");
        screen.push_back("Current record #:   1");
        screen.push_back("Total records in file:  30   Record length= 10");
        screen.push_back(
            " ^KD=Done   ^KT=Transfer/remove deletes   ^KQ=Quit, don't save      COL 1");
        EXPECT_TRUE(s.waitForScreen(screen));
        EXPECT_EQ(s.bells(), 1);
        // The cursor is still in column 1, so the refused X was neither inserted nor stepped over.
        EXPECT_EQ(s.cursor().row, 1);
        EXPECT_EQ(s.cursor().column, 1);
        // The key help ends in column 62 with "don't save"; the blanks and the column display
        // after it are outside the range checked here.
        for (int column = 1; column <= 62; ++column)
            EXPECT_TRUE(s.attributes(25, column).reverseBar());
        for (int column = 1; column <= 80; ++column) EXPECT_TRUE(s.attributes(22, column).normal());
        // Delete and Ctrl-Y are tried as well before leaving through Done, the exit that would
        // normally save, so the file is checked after the path most likely to write it.
        s.sendKeys(key::del + key::ctrlY + key::ctrlK + "D");
        EXPECT_TRUE(endedNormally(s.waitForExit()));
        EXPECT_TRUE(s.terminalRestored());
        struct stat after {};
        ASSERT_EQ(stat(dir.file("DATA.DAT").c_str(), &after), 0);
        EXPECT_EQ(dir.read("DATA.DAT"), data);
        // Equal bytes alone would not reveal a rewrite with the same content; the modification
        // time would, and it is compared down to the nanosecond.
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

}  // namespace
}  // namespace recpad::e2e
