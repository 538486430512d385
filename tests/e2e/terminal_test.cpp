// The terminal backend in a real pseudo-terminal, through the probe programs.
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "terminal_probe.h"
#include "text/glyphs.h"

namespace recpad::e2e {
namespace {

// The probe takes the program's place in the child; the other fields keep their defaults, for a
// test to change before it opens the session.
Launch probeLaunch(int (*probe)()) {
    Launch launch;
    launch.childMain = probe;
    return launch;
}

TEST(TerminalBackend, EveryByteShowsAsItsCp437GlyphInOneCell) {
    PtySession s(probeLaunch(probe::glyphs));
    ASSERT_TRUE(s.waitForText(1, "glyphs"));
    // Row 1 may show before the grid is complete, so wait for the grid's last cell: 0xFF is at row
    // 3 + 15 = 18, column 1 + 2 * 15 = 31.
    ASSERT_TRUE(s.waitFor([&] { return s.cellGlyph(18, 31) == glyphOf(0xFF); }, "byte 0xFF"));
    for (int b = 0; b < 256; ++b) {
        int row = 3 + b / 16, column = 1 + 2 * (b % 16);
        EXPECT_EQ(s.cellGlyph(row, column), glyphOf(static_cast<unsigned char>(b)))
            << "byte 0x" << std::hex << b;
        // A glyph that took two columns, or pushed the row along, would show in the blank beside
        // it.
        EXPECT_EQ(s.cellGlyph(row, column + 1), U' ') << "beside byte 0x" << std::hex << b;
    }
    // Code points written out, because the loop above compares with glyphOf and would miss a wrong
    // entry in that table itself.
    EXPECT_EQ(s.cellGlyph(3, 3), U'\u263A');
    EXPECT_EQ(s.cellGlyph(15, 27), U'\u2550');  // 0xCD
    EXPECT_EQ(s.cellGlyph(10, 31), U'\u2302');  // 0x7F
    EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, NonUtf8LocaleGetsAsciiStandInsAndNoHighByte) {
    Launch launch = probeLaunch(probe::glyphs);
    launch.env = {{"LANG", "C"}};
    PtySession s(launch);
    ASSERT_TRUE(s.waitForText(22, "BLINK"));
    EXPECT_EQ(s.cellGlyph(3 + 4, 1 + 2 * 1), U'A');    // 0x41
    EXPECT_EQ(s.cellGlyph(3 + 8, 1 + 2 * 2), U'e');    // 0x82, é
    EXPECT_EQ(s.cellGlyph(3 + 12, 1 + 2 * 13), U'-');  // 0xCD, a double line
    // Looks at the bytes sent, not at the screen. Where char is signed, a byte from 0x80 is
    // negative and would pass without the cast.
    for (char c : s.rawOutput())
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte from 0x80 was sent";
    EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

TEST(TerminalBackend, ColourPairsBecomeTerminalColours) {
    PtySession s(probeLaunch(probe::glyphs));
    ASSERT_TRUE(s.waitForText(22, "BLINK"));
    EXPECT_TRUE(s.attributes(20, 1).reverseBar());
    // REVERSE has seven letters: columns 1 and 7 are its two ends, and column 8, checked below,
    // must already be normal.
    EXPECT_TRUE(s.attributes(20, 7).reverseBar());
    CellAttributes bright = s.attributes(21, 1);
    // The PC numbers blue 1 and red 4, ANSI the other way round, so these two bits change places:
    // 14 = 8 + 4 + 2 becomes 8 + 1 + 2 = 11.
    EXPECT_EQ(bright.foreground, 11);  // PC yellow is ANSI bright yellow
    EXPECT_EQ(bright.background, 4);   // PC blue is ANSI blue
    CellAttributes blink = s.attributes(22, 1);
    EXPECT_TRUE(blink.blink);
    EXPECT_EQ(blink.foreground, 1);  // PC red
    EXPECT_TRUE(s.attributes(1, 1).normal());
    EXPECT_TRUE(s.attributes(20, 8).normal());
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, KeysArriveAsPcKeyTextsAndUnknownSequencesVanish) {
    struct Case {
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {key::up, "key 00 48"},   {key::ctrlPgUp, "key 00 84"},
        {"\x1bOB", "key 00 50"},  {"\x1b[[A", "key 00 3B"},
        {"\x1b[1;2A", nullptr},   {"\x1b]11;?\x07", nullptr},  // dropped whole
        {"x", "key 78"},          {key::esc, "key 1B"},        // after the Esc timeout
        {"\u00E9", "key 82"},     {"\u2302", "key 7F"},
        {"\u20AC", "key U+20AC"}, {key::backspace, "key 08"},
        {"\b", "key 08"},         {"\r", "key 0D"},
        {"\n", "key 0A"},         {"\x03", "key 03"},
        {"\x1a", "key 1A"},                            // Ctrl-C, Ctrl-Z: no signals
        {"\x13", "key 13"},       {"\x11", "key 11"},  // Ctrl-S, Ctrl-Q: no flow control
        {"\x16", "key 16"},       {"\x1c", "key 1C"},  // Ctrl-V, Ctrl-\ .
    };
    PtySession s(probeLaunch(probe::keys));
    ASSERT_TRUE(s.waitForText(1, "keys:"));
    int count = 0;
    for (const Case& c : cases) {
        s.sendKeys(c.bytes);
        if (!c.shown) continue;
        ++count;
        std::string countText = "count " + std::to_string(count);
        EXPECT_TRUE(s.waitFor([&] { return s.rowText(2) == c.shown && s.rowText(3) == countText; },
                              std::string(c.shown) + " as key " + std::to_string(count)));
    }
    s.sendKeys("q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
}

TEST(TerminalBackend, AKeyRedrawsOnlyTheCellsThatChanged) {
    PtySession s(probeLaunch(probe::keys));
    ASSERT_TRUE(s.waitForText(1, "keys:"));
    s.sendKeys(key::up);
    ASSERT_TRUE(s.waitForText(3, "count 1"));
    // Taken once the first key is fully shown, so that what follows this offset is the output for
    // the second key alone.
    std::size_t before = s.rawOutput().size();
    // Columns 5 to 9 go from "00 48" to "78" and three blanks, the first of them unchanged; on row
    // 3 the digit behind "count " is in column 7.
    s.sendKeys("x");  // row 2 "key 00 48" becomes "key 78", row 3 "count 2"
    ASSERT_TRUE(s.waitForText(3, "count 2"));
    // The unchanged blank in column 7 is sent again: one byte where a cursor move takes six.
    EXPECT_EQ(s.rawOutput().substr(before), "\x1b[2;5H78   \x1b[3;7H2");
    s.sendKeys("q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

TEST(TerminalBackend, SmallTerminalShowsNoticeAndResizeBackShowsTheScreen) {
    PtySession s(probeLaunch(probe::keys));
    ASSERT_TRUE(s.waitForText(1, "keys:"));
    s.resize(60, 20);
    EXPECT_TRUE(s.waitForText(1, "recpad needs 80 x 25; this terminal is 60 x 20"));
    s.sendKeys(key::down);  // keys keep working meanwhile
    // Wide enough but one row short: the notice must stay, with the new size in it.
    s.resize(80, 24);
    EXPECT_TRUE(s.waitForText(1, "this terminal is 80 x 24"));
    s.resize(100, 30);
    // The Down key sent while the notice covered the screen was decoded and drawn by the probe,
    // and shows now that there is room.
    EXPECT_TRUE(s.waitForScreen({"keys:", "key 00 50", "count 1"}));
    EXPECT_FALSE(s.cursor().visible);
    s.sendKeys("q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, ArrowsAndInsertModeEditALine) {
    PtySession s(probeLaunch(probe::line));
    ASSERT_TRUE(s.waitForText(10, "Line: "));
    EXPECT_TRUE(s.cursor().visible);
    // Left puts the cursor back on the d, so the c replaces it.
    s.sendKeys("abd" + key::left + "c");  // overtype: d becomes c
    ASSERT_TRUE(s.waitForText(10, "Line: abc"));
    // Home and Right lead to the b, the second character; with insert mode on, the X then goes in
    // front of it and pushes "bc" along.
    s.sendKeys(key::home + key::right + key::ins);
    EXPECT_TRUE(s.waitFor([&] { return s.cursor().shape == VTERM_PROP_CURSORSHAPE_BAR_LEFT; },
                          "the insert cursor"));
    s.sendKeys("X" + key::end + "!");
    ASSERT_TRUE(s.waitForText(10, "Line: aXbc!"));
    EXPECT_EQ(s.cursor().row, 10);
    // The prompt fills columns 1 to 6 and the five characters 7 to 11, so the cursor waits in
    // column 12.
    EXPECT_EQ(s.cursor().column, 12);
    s.sendKeys(key::enter);
    EXPECT_TRUE(s.waitForText(12, "Got: 61 58 62 63 21"));
    // Insert mode ends with the line: the block shape must be back although Ins was not pressed
    // again.
    EXPECT_EQ(s.cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, BreakAtALineInputRestoresTheTerminal) {
    PtySession s(probeLaunch(probe::line));
    ASSERT_TRUE(s.waitForText(10, "Line: "));
    s.sendKeys("abc" + key::ins);  // insert mode: another cursor shape to put back
    ASSERT_TRUE(s.waitForText(10, "Line: abc"));
    // In the line input Ctrl-C ends the program, where the keys probe just shows it as "key 03".
    s.sendKeys(key::ctrlC);
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    // Searched in everything sent, so it does not matter whether the text is still on the screen
    // after the restore.
    EXPECT_NE(s.rawOutput().find("*Break*"), std::string::npos);
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, EndSignalsFromOutsideRestoreTheTerminal) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signo));
        // A new session for each signal, since each one ends its program.
        PtySession s(probeLaunch(probe::line));
        ASSERT_TRUE(s.waitForText(10, "Line: "));
        s.sendSignal(signo);
        // A normal end is wanted here, not death by the signal as after the abort in the fault
        // probe.
        EXPECT_TRUE(endedNormally(s.waitForExit()));
        EXPECT_TRUE(s.terminalRestored());
    }
}

TEST(TerminalBackend, FaultRestoresTheTerminalAndStillKillsTheProgram) {
    PtySession s(probeLaunch(probe::fault));
    ASSERT_TRUE(s.waitForText(1, "fault"));
    s.sendKeys("x");
    std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status.has_value());
    // Restoring must not swallow the fault: a program that put the terminal back and then exited
    // with a status would fail here.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT) << "status " << *status;
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalBackend, ClosedTerminalEndsTheProgram) {
    PtySession s(probeLaunch(probe::line));
    ASSERT_TRUE(s.waitForText(10, "Line: "));
    s.hangUp();
    // Only the end is checked, as the terminal is gone: a program waiting for a key must notice
    // that none can come any more.
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

}  // namespace
}  // namespace recpad::e2e
