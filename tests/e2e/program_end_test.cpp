// recpad itself in a pseudo-terminal: every kind of end leaves the terminal as it found it.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

// Ctrl-C does not erase what was typed: the three letters stay on the prompt row and the break
// mark follows them, with the closing dialogue one row below. The program then still waits for a
// key, so the test has to send one before it can expect the end.
TEST(ProgramEnds, BreakAtTheFirstPromptShowsTheClosingDialogueThenRestores) {
    PtySession s(PtySession::recpad());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    EXPECT_TRUE(s.alternateScreen());
    s.sendKeys("dat" + key::ctrlC);
    EXPECT_TRUE(s.waitForText(promptRow, fileNamePrompt + "dat*Break*"));
    EXPECT_TRUE(s.waitForText(promptRow + 1, closingText));
    // Seeing the dialogue does not prove that the program is already waiting for its key. This
    // holds the x back until the process blocks in poll, so that it answers the dialogue and not
    // something before it.
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
}

TEST(ProgramEnds, ErrorReportIsShownAndWrittenAgainAfterTheRestore) {
    PtySession s(PtySession::recpad());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys(key::enter);  // an empty name is error 52
    // The report's row is not fixed here, so the 25 rows are searched for one that begins with the
    // closing text; find(...) == 0 turns down a row that has it further in.
    ASSERT_TRUE(s.waitFor(
        [&] {
            for (int row = 1; row <= 25; ++row)
                if (s.rowText(row).find(closingText) == 0) return true;
            return false;
        },
        "the closing dialogue"));
    std::string screen = s.screenText();
    EXPECT_NE(screen.find("Error 52 occurred in module RECPAD   at address "), std::string::npos);
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    EXPECT_TRUE(endedWithStatus(s.waitForExit(), 52));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_FALSE(s.alternateScreen());
    // The emulator keeps its screen when the program is gone. Back on the main screen, which was
    // empty at the start, the copy of the report begins at row 1.
    EXPECT_TRUE(s.waitForText(1, "Error 52 occurred in module RECPAD   at address "));
}

// After the restore the shell also shows why the system refused, where it said: the name and
// its reason on a line of their own; an error of the program's own has no such line.
TEST(ProgramEnds, TheCopyOnStandardErrorSaysTheSystemsReason) {
    const struct {
        std::string name;
        int error;
        std::string reason;
    } cases[] = {
        {"SUB", 75, "recpad: SUB: Is a directory"},
        {"NONE/X.DAT", 76, "recpad: NONE/X.DAT: No such file or directory"},
        {"", 52, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        ASSERT_EQ(mkdir(dir.file("SUB").c_str(), 0755), 0);
        PtySession s(dir.launch());
        ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
        s.sendKeys(c.name + key::enter);
        ASSERT_TRUE(shows(s, closingText));
        ASSERT_TRUE(s.waitUntilReading());
        s.sendKeys("x");
        EXPECT_TRUE(endedWithStatus(s.waitForExit(), c.error));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_TRUE(s.waitForText(1, "Error " + std::to_string(c.error) + " occurred in module"));
        EXPECT_EQ(s.rowText(2), c.reason);
    }
}

// The parent sees the signal itself, raised again once the terminal is restored.
TEST(ProgramEnds, TermAndHangUpSignalsEndAtOnceAndRestore) {
    // SIGINT is sent here as a signal and ends the program without a dialogue, unlike the Ctrl-C
    // key of the first test, which leads to the closing dialogue.
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signo));
        PtySession s(PtySession::recpad());
        ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
        s.sendSignal(signo);
        EXPECT_TRUE(endedBySignal(s.waitForExit(), signo));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_EQ(s.rawOutput().find("Hit any key"), std::string::npos);
    }
}

// Closing the master side makes the kernel send SIGHUP to the session leader, which is the program
// itself. Nothing it writes can reach the emulator after that, so how it ended is the one thing
// checked.
TEST(ProgramEnds, ClosedTerminalEndsTheProgram) {
    PtySession s(PtySession::recpad());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.hangUp();
    EXPECT_TRUE(endedBySignal(s.waitForExit(), SIGHUP));
}

TEST(ProgramEnds, KeysFromAFileEndWithTheFileAndLeaveTheTerminalAlone) {
    Launch launch;
    // exec puts the program in the shell's place, so the status seen is its own. Its input is at
    // the end of file from the first read, while its output still goes to the terminal.
    launch.argv = {"/bin/sh", "-c", std::string("exec ") + RECPAD_BINARY + " < /dev/null"};
    PtySession s(launch);
    EXPECT_TRUE(endedWithStatus(s.waitForExit(), 1)) << "the keys ran out";
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(s.rawOutput().find("Hit any key"), std::string::npos);
}

TEST(ProgramEnds, SmallTerminalAtTheStartShowsTheNoticeUntilResized) {
    Launch launch = PtySession::recpad();
    launch.columns = 70;
    launch.rows = 20;
    PtySession s(launch);
    ASSERT_TRUE(s.waitForText(1, "recpad needs 80 x 25; this terminal is 70 x 20"));
    s.resize(80, 25);
    EXPECT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_EQ(s.cursor().row, promptRow);
    // Columns count from 1, so after a prompt of n characters the cursor stands in column n + 1.
    EXPECT_EQ(s.cursor().column, int(fileNamePrompt.size()) + 1);
    s.sendKeys(key::ctrlC);
    ASSERT_TRUE(s.waitForText(promptRow + 1, "Hit any key"));
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
}

// Under a job-control shell: the stop gives the shell its screen back, fg repaints in full.
TEST(ProgramEnds, StopFromOutsideRestoresAndContinueRepaints) {
    // The session's child is bash here and recpad is a job of it, in a process group of its own.
    // Signals to recpad therefore go through the foreground group, and waitForExit sees the end of
    // the shell.
    Launch launch;
    launch.argv = {"/bin/bash", "--norc", "--noprofile", "-i"};
    launch.env = {{"PS1", "shell$ "}};
    PtySession s(launch);
    ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("shell$") != std::string::npos; },
                          "the shell prompt"));
    s.sendKeys(std::string(RECPAD_BINARY) + "\r");
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys("abc");
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt + "abc"));
    pid_t foreground = s.foregroundGroup();
    // A failed lookup gives -1, and kill would then be called with 1, the pid of init; 0 would
    // signal the test's own group. The check has to stop the test before that.
    ASSERT_GT(foreground, 0);
    kill(-foreground, SIGTSTP);
    EXPECT_TRUE(s.waitFor([&] { return s.screenText().find("Stopped") != std::string::npos; },
                          "the shell reporting the stop"));
    EXPECT_FALSE(s.alternateScreen());
    EXPECT_TRUE(s.cursor().visible);
    s.sendKeys("fg\r");
    EXPECT_TRUE(s.waitForText(promptRow, fileNamePrompt + "abc"));
    EXPECT_TRUE(s.alternateScreen());
    s.sendKeys("d");  // raw mode is back: the key is read at once
    EXPECT_TRUE(s.waitForText(promptRow, fileNamePrompt + "abcd"));
    s.sendKeys(key::ctrlC);
    ASSERT_TRUE(s.waitForText(promptRow + 1, "Hit any key"));
    ASSERT_TRUE(s.waitUntilReading());
    s.sendKeys("x");
    // The shell lives on, so the return of the main screen is the sign that recpad has ended;
    // typed sooner, the exit line could go to recpad instead.
    EXPECT_TRUE(s.waitFor([&] { return !s.alternateScreen(); }, "the main screen"));
    s.sendKeys("exit\r");
    // exit without a number hands on the status of the last command, the fg that brought recpad
    // back, and so recpad's own.
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

// What a script sees in $? after each kind of end the user chose or met (the keys running
// out and the signals are above).
TEST(ProgramEnds, ExitStatusTellsAScriptHowTheProgramEnded) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int row;  // the keys are sent once this row shows
        std::string shown;
        std::string keys;
        bool closingDialogue;
        int status;
    } cases[] = {
        {"Ctrl-K D", {"DATA.DAT", "10"}, 25, "COL 1", key::ctrlK + "D", false, 0},
        {"Ctrl-K Q", {"DATA.DAT", "10"}, 25, "COL 1", key::ctrlK + "Q", false, 0},
        {"Ctrl-C at the length prompt",
         {"DATA.DAT"},
         promptRow + 1,
         lengthPrompt,
         key::ctrlC,
         true,
         0},
        {"error 52, an empty name", {}, promptRow, fileNamePrompt, key::enter, true, 52},
        {"error 76, a missing directory", {"NODIR/X.DAT"}, 1, "", "", true, 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        dir.write("DATA.DAT", records(1, 30, 10));
        Launch launch = dir.launch();
        launch.argv.insert(launch.argv.end(), c.arguments.begin(), c.arguments.end());
        PtySession s(launch);
        // The last case has an empty text, which is found in row 1 at once, and no keys to send:
        // its error comes from the argument alone.
        ASSERT_TRUE(s.waitForText(c.row, c.shown));
        s.sendKeys(c.keys);
        if (c.closingDialogue) {
            ASSERT_TRUE(shows(s, closingText));
            ASSERT_TRUE(s.waitUntilReading());
            s.sendKeys("x");
        }
        EXPECT_TRUE(endedWithStatus(s.waitForExit(), c.status));
        EXPECT_TRUE(s.terminalRestored());
    }
}

}  // namespace
}  // namespace recpad::e2e
