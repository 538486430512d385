// End-to-end harness: a program in a pseudo-terminal, its output read by an independent
// terminal emulator (libvterm), so that a test sees what a user would see.
//
//   PtySession s(PtySession::recpad());  // build/recpad in 80 x 25, TERM=xterm-256color,
//                                        // LANG=C.UTF-8, in the current directory
//   ASSERT_TRUE(s.waitForText(10, "Name of file to edit"));  // never send before the prompt
//   s.sendKeys("data.dat\r");
//   EXPECT_TRUE(s.waitForScreen({"row 1 text", "row 2 text"}));  // rows from the top
//   EXPECT_EQ(s.cellGlyph(3, 5), U'\u2550');
//   EXPECT_TRUE(s.attributes(25, 1).reverseBar());
//   s.sendKeys(key::ctrlC);
//   ASSERT_TRUE(s.waitForText(11, "Hit any key to return to system"));
//   ASSERT_TRUE(s.waitUntilReading());   // past the dialogue's pause and discard
//   s.sendKeys("x");
//   auto status = s.waitForExit();
//   ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
//   EXPECT_TRUE(s.terminalRestored());
//
// Rows and columns count from 1, as the console's do. Every wait takes a deadline (5 s unless
// told) and polls for output until the condition holds: no test sleeps a fixed time. A failed
// wait returns an AssertionResult that shows the expectation and the whole screen, so use it
// inside EXPECT_TRUE / ASSERT_TRUE. Launch.env adds or replaces environment variables; a
// Launch with childMain runs that function in the forked child instead of a program, for
// checks of the terminal backend on its own. A program that cannot be started (a chdir or an
// exec that fails) is a test failure naming the reason, and every wait then fails at once.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace recpad::e2e {

inline constexpr std::chrono::milliseconds defaultWait{5000};

namespace key {
inline const std::string up = "\x1b[A", down = "\x1b[B", right = "\x1b[C", left = "\x1b[D",
                         home = "\x1b[H", end = "\x1b[F", ins = "\x1b[2~", del = "\x1b[3~",
                         pgUp = "\x1b[5~", pgDn = "\x1b[6~", ctrlPgUp = "\x1b[5;5~",
                         ctrlPgDn = "\x1b[6;5~", shiftTab = "\x1b[Z", ctrlLeft = "\x1b[1;5D",
                         ctrlRight = "\x1b[1;5C", ctrlEnd = "\x1b[1;5F", f1 = "\x1bOP",
                         enter = "\r", esc = "\x1b", tab = "\t", backspace = "\x7f", ctrlC = "\x03",
                         ctrlK = "\x0b", ctrlY = "\x19";
}  // namespace key

struct Launch {
    std::vector<std::string> argv;   // the program and its arguments
    std::function<int()> childMain;  // or this, run in the forked child; its result the status
    // Run in the child just before the exec (dropping rights, setting limits); false, with
    // errno set, stops the start as a failed exec does.
    std::function<bool()> beforeExec;
    std::string workingDirectory;                          // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;  // on top of TERM and LANG
    int columns = 80;
    int rows = 25;
};

// A cell's attributes as the emulator holds them. Colours are palette indexes 0-15, or -1
// for the terminal's default colour.
struct CellAttributes {
    int foreground = -1;
    int background = -1;
    bool reverse = false;
    bool bold = false;
    bool blink = false;
    // Black on light grey, however it was drawn (explicit colours or reverse video).
    bool reverseBar() const;
    // The terminal's default pair, as recpad draws light grey on black.
    bool normal() const;
};

struct CursorState {
    int row = 1;
    int column = 1;
    bool visible = true;
    int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool blink = true;
};

class PtySession {
  public:
    explicit PtySession(Launch launch);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // build/recpad with no arguments.
    static Launch recpad();

    // Input.
    void sendKeys(std::string_view bytes);
    void resize(int columns, int rows);  // TIOCSWINSZ: the kernel sends SIGWINCH
    void sendSignal(int signo);
    void hangUp();  // closes the terminal's master side, as a closed terminal window does

    // Waiting, each up to its deadline.
    testing::AssertionResult waitFor(const std::function<bool()>& condition, std::string_view what,
                                     std::chrono::milliseconds within = defaultWait);
    // Row `row` contains `text` (UTF-8; trailing blanks count, so "Line: " waits for the blank).
    testing::AssertionResult waitForText(int row, std::string_view text,
                                         std::chrono::milliseconds within = defaultWait);
    // The rows from the top are these, each without trailing blanks; rows below are blank
    // unless more are given.
    testing::AssertionResult waitForScreen(const std::vector<std::string>& rows,
                                           std::chrono::milliseconds within = defaultWait);
    // The program in the foreground is blocked waiting for a key. A key sent while it still
    // pauses before discarding typed-ahead keys (the closing dialogue does) would be lost.
    testing::AssertionResult waitUntilReading(std::chrono::milliseconds within = defaultWait);
    // The wait status (WIFEXITED...), or nothing when the program still runs at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds within = defaultWait);

    // The screen as the emulator shows it now.
    std::string rowText(int row) const;  // UTF-8, trailing blanks removed
    std::string screenText() const;      // all rows, numbered, for messages
    char32_t cellGlyph(int row, int column) const;
    CellAttributes attributes(int row, int column) const;
    CursorState cursor() const;
    bool alternateScreen() const { return altScreen; }
    int bells() const { return bellCount; }
    // Every mouse mode the terminal was switched to, in order (VTERM_PROP_MOUSE_*).
    const std::vector<int>& mouseModes() const { return mouseModeChanges; }
    int rows() const { return height; }
    int columns() const { return width; }
    // Every byte the program wrote to the terminal.
    const std::string& rawOutput() const { return output; }

    // The terminal's settings before the program started, and now.
    const termios& initialSettings() const { return initial; }
    termios currentSettings() const;
    // After the end: settings as before, main screen, cursor visible in its first shape,
    // attributes reset, autowrap back on.
    testing::AssertionResult terminalRestored() const;

    pid_t pid() const { return child; }
    // The terminal's foreground process group: under a shell, the program's.
    pid_t foregroundGroup() const;

  private:
    int master = -1;
    int slave = -1;  // kept open so the settings can still be read after the end
    pid_t child = -1;
    std::optional<int> status;
    termios initial{};
    int width, height;

    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    bool altScreen = false;
    CursorState cursorState;
    CursorState firstCursor;
    int bellCount = 0;
    std::vector<int> mouseModeChanges;
    std::string output;

    std::string startFailure;  // why the program did not start; empty once it has

    std::string rowCells(int row, bool trim) const;
    void startChild(const Launch& launch);
    void readStartReport(int pipe, const Launch& launch);
    void pump(std::chrono::milliseconds within);
    void reap(bool wait);
    static int onTermProp(VTermProp prop, VTermValue* value, void* user);
    static int onBell(void* user);
    testing::AssertionResult failure(std::string_view what) const;
};

// Checks that the bytes a program sent hold no control byte but ESC starting a CSI sequence,
// BEL, and nothing that is not UTF-8: no data byte ever reached the terminal as a control.
testing::AssertionResult onlyOwnControls(std::string_view bytes);

}  // namespace recpad::e2e
