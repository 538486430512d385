// The answer ? at the record-length prompt in a real terminal, on the README's example file:
// 2561 bytes, forty records of 64 and a DOS end-of-file byte, where 64 is only one of the
// nineteen lengths that leave one byte over; and recpad --guess, which prints the same list.
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/text.h"

namespace recpad::e2e {
namespace {

std::string exampleFile() {
    std::ifstream in(std::string(RECPAD_EXAMPLES) + "/customers.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits for the list that ? brings, on the screen of a session at the file-name prompt.
testing::AssertionResult askForTheList(PtySession& s, const std::string& name) {
    if (auto shown = s.waitForText(promptRow, fileNamePrompt); !shown) return shown;
    s.sendKeys(name + "\r");
    if (auto shown = s.waitForText(promptRow + 1, lengthPrompt); !shown) return shown;
    s.sendKeys("?\r");
    return s.waitForText(24, lengthPrompt);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LengthGuess, QuestionMarkOnTheExampleFileRanks64FirstWithItsFirstRecords) {
    const std::string example = exampleFile();
    ASSERT_EQ(example.size(), 2561u);
    TestDirectory dir;
    dir.write("customers.dat", example);
    PtySession s(dir.launch());
    ASSERT_TRUE(askForTheList(s, "customers.dat")) << s.screenText();
    EXPECT_EQ(s.rowText(11), "Likely record lengths, best first:") << s.screenText();
    const std::string first = s.rowText(12);
    EXPECT_TRUE(first.starts_with("Length 64 (")) << first;
    EXPECT_TRUE(first.ends_with("% sure): 40 records, 1 byte(s) over")) << first;
    EXPECT_EQ(s.rowText(13), "000101Anna Kowalski         Krakow          PL960504    1159.96A");
    EXPECT_EQ(s.rowText(14),
              "000102J\u00FCrgen M\u00FCller         Stuttgart       DE881009   18703.72A");
    EXPECT_TRUE(s.rowText(16).starts_with("Length ")) << s.screenText();
    EXPECT_TRUE(s.rowText(20).starts_with("Length ")) << s.screenText();

    s.sendKeys("64\r");
    ASSERT_TRUE(shows(s, "contains 1 character(s) in a partial record."));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitForText(24, "Total records in file:  40   Record length= 64"));
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("customers.dat"), example);
}

TEST(GuessOption, PrintsTheListThatQuestionMarkShows) {
    TestDirectory dir;
    dir.write("customers.dat", exampleFile());
    const Captured run = runCaptured(dir, {"--guess", "customers.dat"});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 13u) << run.out;
    EXPECT_EQ(lines[0], "Likely record lengths, best first:");
    EXPECT_TRUE(lines[1].starts_with("Length 64 (")) << lines[1];
    EXPECT_EQ(lines[2], "000101Anna Kowalski         Krakow          PL960504    1159.96A");

    PtySession s(dir.launch());
    ASSERT_TRUE(askForTheList(s, "customers.dat")) << s.screenText();
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(support::trimmed(lines[i]), s.rowText(11 + int(i))) << "line " << i + 1;
    EXPECT_EQ(dir.read("customers.dat"), exampleFile());
}

// The EBCDIC example in code page 037: the records read as text, on the screen and in the list.
TEST(GuessOption, WithACodePageTheRecordsAreShownInIt) {
    TestDirectory dir;
    std::ifstream in(std::string(RECPAD_EXAMPLES) + "/accounts.ebc", std::ios::binary);
    const std::string example{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(example.empty());
    dir.write("accounts.ebc", example);
    const Captured run = runCaptured(dir, {"--guess", "-c", "037", "accounts.ebc"});
    EXPECT_TRUE(endedNormally(run.status)) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 13u) << run.out;
    EXPECT_TRUE(lines[1].starts_with("Length 80 (")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("0004400100ANDERSEN, KARIN")) << lines[2];

    PtySession s(withArguments(dir, {"-c", "037"}));
    ASSERT_TRUE(askForTheList(s, "accounts.ebc")) << s.screenText();
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(support::trimmed(lines[i]), s.rowText(11 + int(i))) << "line " << i + 1;
}

TEST(GuessOption, AMissingOrEmptyFileIsNoSuchFileWithStatus1AndNothingIsCreated) {
    for (const std::string name : {"NONE.DAT", "EMPTY.DAT"}) {
        SCOPED_TRACE(name);
        TestDirectory dir;
        dir.write("EMPTY.DAT", "");
        const Captured run = runCaptured(dir, {"--guess", name});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
        EXPECT_EQ(run.err, "recpad: " + name + ": No such file.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.names(), std::set<std::string>{"EMPTY.DAT"});
    }
}

// Records full of escape sequences, bells and line ends: on a terminal, the output holds no
// control but its own line ends, and the terminal is never taken over.
TEST(GuessOption, TheFilesControlBytesReachTheTerminalOnlyAsGlyphs) {
    std::string data;
    for (int n = 0; n < 50; ++n)
        data += "\x1b[2J\x1b]0;title\x07REC" + std::to_string(100 + n) + "\r\n";
    TestDirectory dir;
    dir.write("CTRL.DAT", data);
    PtySession s(withArguments(dir, {"--guess", "CTRL.DAT"}));
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    const std::string output = s.rawOutput();
    for (char c : output) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(byte);
        if (byte < 0x20 && c != '\r' && c != '\n') break;
    }
    EXPECT_NE(output.find("\u2190[2J"), std::string::npos) << "ESC shown as its glyph";
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(dir.read("CTRL.DAT"), data);
}

}  // namespace
}  // namespace recpad::e2e
