// Files from other systems: a code page and a layout given on the command line, through the
// real program.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A layout at fault stops recpad before the terminal is touched: one line naming the layout's
// line, status 2 as for any usage error, and no file changed.
TEST(MainframeFiles, ALayoutAtFaultIsRefusedAtStartNamingItsLine) {
    struct Case {
        std::string layout;  // LAYOUT.CSV's text; "" for none written
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<std::string> withLayout = {"-l", "LAYOUT.CSV", "DATA.DAT", "10"};
    const std::vector<Case> cases = {
        {"column,start,length\nA,0,5\nB,4,3\n", withLayout,
         "layout LAYOUT.CSV, line 3: fields \"A\" and \"B\" overlap"},
        {"column,start,length\nA,1,5\n\nB,x,2\n", withLayout,
         "layout LAYOUT.CSV, line 4: the start \"x\" is not a number"},
        {"column,start,length\nA,1,2.5\n", withLayout,
         "layout LAYOUT.CSV, line 2: the length \"2.5\" is not a number"},
        {"column,start,length\nA,1,5\nB,6,6\n", withLayout,
         "layout LAYOUT.CSV, line 3: field \"B\" runs past the record length 10"},
        {"name,start,length\nA,1,5\n", withLayout,
         "layout LAYOUT.CSV, line 1: the header has no column named \"column\""},
        {"column,start,length\n", withLayout,
         "layout LAYOUT.CSV, line 1: the layout names no field"},
        {"column,start,length\nA\x1b[2J,1,11\n", withLayout,
         "layout LAYOUT.CSV, line 2: field \"A\\x1B[2J\" runs past the record length 10"},
        {"", withLayout, "cannot read the layout file LAYOUT.CSV: No such file or directory"},
        {"", {"-l", ".", "DATA.DAT"}, "cannot read the layout file .: Is a directory"},
        {std::string((1 << 20) + 1, '\n'), withLayout, "the layout file LAYOUT.CSV is over 1 MiB"},
        {"",
         {"-c", "1234", "DATA.DAT"},
         "code page '1234' is none of 437 037 273 277 278 280 284 285 297 500 871 1047 1140 850 "
         "1252 8859-1"},
        {"",
         {"-c", "037", "-t", "OUT.DAT", "DATA.DAT", "10"},
         "--codepage and --layout do not go with --transfer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        dir.write("DATA.DAT", records(1, 3, 10));
        if (!c.layout.empty()) dir.write("LAYOUT.CSV", c.layout);
        const auto before = dir.contents();
        const Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 2));
        EXPECT_EQ(run.err, "recpad: " + c.message + "; try 'recpad --help'\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.contents(), before);
    }
}

// Without a layout each record is one value, its blanks kept; a record marked deleted and the
// partial record at the end are left out; the bytes are decoded through the code page.
TEST(MainframeFiles, CsvExportWritesARowPerKeptRecord) {
    struct Case {
        std::string data;
        std::vector<std::string> arguments;
        std::string csv;
    };
    const std::string deleted(6, '\xfa');
    const std::vector<Case> cases = {
        {"  ab  " + deleted + "a,b   " + "x\"y\"z " + "abc",
         {"--csv", "DATA.DAT", "6"},
         "  ab  \n\"a,b   \"\n\"x\"\"y\"\"z \"\n"},
        // EBCDIC: A B, a blank, the quote 0x7F, the line feed 0x25; 0x9F the currency sign.
        {"\xC1\xC2\x40\x7F\x25\x9F",
         {"--csv", "-c", "037", "DATA.DAT", "6"},
         "\"AB \"\"\n\xC2\xA4\"\n"},
        {"\xC1\xC2\x40\x7F\x25\x9F",
         {"--csv", "-c", "1140", "DATA.DAT", "6"},
         "\"AB \"\"\n\xE2\x82\xAC\"\n"},
        {"\x82t\x82 ", {"--csv", "DATA.DAT", "4"}, "\xC3\xA9t\xC3\xA9 \n"},
        {deleted, {"--csv", "DATA.DAT", "6"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.csv);
        TestDirectory dir;
        dir.write("DATA.DAT", c.data);
        const Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 0)) << run.err;
        EXPECT_EQ(run.out, c.csv);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(dir.read("DATA.DAT"), c.data);
    }
}

// Written to a terminal, the file's control characters show as \xNN of their code, so no
// record can send the terminal a control sequence; to a pipe they stay as they are.
TEST(MainframeFiles, CsvExportOnATerminalShowsControlsAsHex) {
    const std::string data = "\x1B[2J\x85\t\xE9";  // ESC [2J, NEL (a C1 control), a tab, é
    TestDirectory dir;
    dir.write("DATA.DAT", data);
    const std::vector<std::string> arguments = {"--csv", "-c", "8859-1", "DATA.DAT", "7"};
    const Captured piped = runCaptured(dir, arguments);
    EXPECT_EQ(piped.out, "\x1B[2J\xC2\x85\t\xC3\xA9\n");
    PtySession s(withArguments(dir, arguments));
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    const std::string& raw = s.rawOutput();
    EXPECT_NE(raw.find("\\x1B[2J\\x85\\x09\xC3\xA9\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("\x1B[2J"), std::string::npos);
    EXPECT_EQ(raw.find("\xC2\x85"), std::string::npos);
}

TEST(MainframeFiles, CsvExportOfAMissingFileSaysSoWithStatus1) {
    TestDirectory dir;
    const Captured run = runCaptured(dir, {"--csv", "NONE.DAT", "10"});
    EXPECT_TRUE(endedWithStatus(run.status, 1));
    EXPECT_EQ(run.err, "recpad: NONE.DAT: No such file.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(dir.names().empty());
}

// With standard error on a terminal and the CSV going to a file, the progress line shows on
// the terminal and is taken away at the end.
TEST(MainframeFiles, CsvExportShowsProgressOnATerminal) {
    TestDirectory dir;
    const int count = 2000000;
    std::string data;
    data.reserve(std::size_t(count) * 10);
    for (int n = 0; n < count; ++n) data += "0123456789";
    dir.write("DATA.DAT", data);
    Launch launch = withArguments(dir, {"--csv", "DATA.DAT", "10"});
    const std::string out = dir.file("OUT.CSV");
    launch.beforeExec = [out] {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        return fd >= 0 && dup2(fd, STDOUT_FILENO) == STDOUT_FILENO;
    };
    PtySession s(launch);
    EXPECT_TRUE(endedNormally(s.waitForExit(std::chrono::milliseconds(60000))));
    EXPECT_TRUE(s.terminalRestored());
    const std::string& raw = s.rawOutput();
    EXPECT_NE(raw.find(" records, "), std::string::npos) << raw.substr(0, 200);
    EXPECT_NE(raw.find(" MB/s"), std::string::npos);
    EXPECT_EQ(raw.substr(raw.size() - 4), "\r\033[K") << "the line is taken away";
    EXPECT_EQ(s.rowText(1), "");
    EXPECT_EQ(dir.read("OUT.CSV").size(), std::size_t(count) * 11);
}

// The README's example: the EBCDIC accounts file opened with its code page and layout shows its
// text, names the code page and the field under the cursor, and is left as it was.
TEST(MainframeFiles, TheEbcdicExampleOpensReadableWithItsLayout) {
    TestDirectory dir;
    const std::string examples = RECPAD_EXAMPLES;
    const std::string data = readFile(examples + "/accounts.ebc");
    ASSERT_EQ(data.size(), 25u * 80);
    dir.write("ACCOUNTS.EBC", data);
    dir.write("LAYOUT.CSV", readFile(examples + "/accounts.layout.csv"));
    PtySession s(withArguments(dir, {"-c", "037", "-l", "LAYOUT.CSV", "ACCOUNTS.EBC", "80"}));
    ASSERT_TRUE(s.waitForText(24, "ACCOUNT 1-10"));
    EXPECT_EQ(s.rowText(1),
              "0004400100ANDERSEN, KARIN          OSLO                -00000400.0019780101");
    EXPECT_EQ(s.rowText(2),
              "0004400137B\u00C9RUB\u00C9, LOUIS            MONTR\u00C9AL            "
              "-00000320.8119790204");
    std::string deleted;
    for (int i = 0; i < 80; ++i) deleted += "\u00B7";  // marked deleted: as code page 437 shows it
    EXPECT_EQ(s.rowText(10), deleted);
    EXPECT_EQ(s.rowText(23).substr(63), "Code page 037");
    EXPECT_EQ(s.rowText(24).substr(58), "ACCOUNT 1-10");
    s.sendKeys("\x11N\x11n");  // Ctrl-Q N, twice, the second in lower case
    ASSERT_TRUE(s.waitForText(24, "CITY 36-55"));
    EXPECT_EQ(s.cursor().column, 36);
    s.sendKeys("\x0bQ");  // Ctrl-K Q: nothing written
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(dir.read("ACCOUNTS.EBC"), data);
}

// A field name's characters reach the terminal as the glyphs they are, from whichever code page
// has them; only one that none has is a question mark.
TEST(MainframeFiles, AFieldNameShowsTheCharactersACodePageHas) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 3, 10));
    dir.write("LAYOUT.CSV", "column,start,length\n\u00DCber\u20AC\u00C3\u540D,1,10\n");
    PtySession s(withArguments(dir, {"-l", "LAYOUT.CSV", "DATA.DAT", "10"}));
    ASSERT_TRUE(s.waitForText(24, "1-10"));
    EXPECT_EQ(s.rowText(24).substr(58), "\u00DCber\u20AC\u00C3? 1-10");
    s.sendKeys("\x0bQ");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

}  // namespace
}  // namespace recpad::e2e
