// recpad with its standard input or output redirected: keys from /dev/null, a closed pipe or a
// file end the program as a break does wherever the script runs out, without a busy wait; the
// screen going to a file or a pipe neither crashes it nor makes it wait.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

// Far above the few milliseconds a start and an end take, even under the sanitizers, and far
// below what a loop spinning until the deadline would use.
constexpr double cpuBoundSeconds = 1.0;

double cpuSeconds(const rusage& usage) {
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

enum class Input { devNull, closedPipe, file, closed };
enum class Output { file, pipe, closedPipe, devNull, closed };

const char* nameOf(Input in) {
    switch (in) {
        case Input::devNull:
            return "/dev/null";
        case Input::closedPipe:
            return "a closed pipe";
        case Input::file:
            return "a file";
        case Input::closed:
            return "no descriptor at all";
    }
    return "";
}
const char* nameOf(Output out) {
    switch (out) {
        case Output::file:
            return "a file";
        case Output::pipe:
            return "a pipe";
        case Output::closedPipe:
            return "a pipe nobody reads";
        case Output::devNull:
            return "/dev/null";
        case Output::closed:
            return "no descriptor at all";
    }
    return "";
}

struct Outcome {
    std::optional<int> status;
    rusage usage{};
    std::string output;  // what reached standard output
    std::string errors;  // and standard error
};

// Runs recpad in `dir` with no terminal at all: the script as standard input, then its end.
Outcome runWithoutTerminal(const TestDirectory& dir, const std::string& script, Input in,
                           Output out) {
    Outcome run;
    dir.write(".script", script);
    int keys[2] = {-1, -1}, screen[2] = {-1, -1};
    if (in == Input::closedPipe) {
        EXPECT_EQ(pipe(keys), 0);
        // The whole script fits in the pipe; the writing end is closed before the start.
        EXPECT_EQ(write(keys[1], script.data(), script.size()), ssize_t(script.size()));
        close(keys[1]);
    }
    if (out == Output::pipe || out == Output::closedPipe) {
        EXPECT_EQ(pipe(screen), 0);
    }
    if (out == Output::closedPipe) close(screen[0]);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        int input = in == Input::devNull      ? open("/dev/null", O_RDONLY)
                    : in == Input::closedPipe ? keys[0]
                    : in == Input::file       ? open(".script", O_RDONLY)
                                              : -1;
        int output = out == Output::file      ? open(".screen", O_CREAT | O_WRONLY | O_TRUNC, 0644)
                     : out == Output::devNull ? open("/dev/null", O_WRONLY)
                     : out == Output::closed  ? -1
                                              : screen[1];
        int errors = open(".errors", O_CREAT | O_WRONLY | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
        for (auto [from, to] : {std::pair{input, STDIN_FILENO}, std::pair{output, STDOUT_FILENO}}) {
            if (from >= 0)
                dup2(from, to);
            else
                close(to);
        }
        setsid();  // no controlling terminal: nothing to fall back on
        execl(RECPAD_BINARY, RECPAD_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (keys[0] >= 0) close(keys[0]);
    if (screen[1] >= 0) close(screen[1]);
    // Waits for the end on a process descriptor, with a deadline; a program that does not
    // end is killed so that its processor time still shows.
    int ended = int(syscall(SYS_pidfd_open, child, 0));
    pollfd wait{ended, POLLIN, 0};
    bool done = poll(&wait, 1, int(defaultWait.count())) == 1;
    if (!done) kill(child, SIGKILL);
    int status = 0;
    wait4(child, &status, 0, &run.usage);
    close(ended);
    if (done) run.status = status;
    if (out == Output::pipe) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(screen[0], buffer, sizeof buffer)) > 0)
            run.output.append(buffer, std::size_t(got));
        close(screen[0]);
    } else if (out == Output::file) {
        run.output = dir.read(".screen");
    }
    run.errors = dir.read(".errors");
    return run;
}

// The keys running out before the program finished is exit status 1, so a script can tell.
constexpr int keysRanOut = 1;

testing::AssertionResult endedCleanly(const Outcome& run, int exitStatus) {
    if (!run.status) return testing::AssertionFailure() << "still running at the deadline";
    if (WIFSIGNALED(*run.status))
        return testing::AssertionFailure() << "killed by " << strsignal(WTERMSIG(*run.status));
    if (!WIFEXITED(*run.status) || WEXITSTATUS(*run.status) != exitStatus)
        return testing::AssertionFailure()
               << "status " << *run.status << ", not exit status " << exitStatus;
    return testing::AssertionSuccess();
}

const std::string data = "R1:aaaaaaR2:bbbbbbR3:cccccc";  // three records of 9

// Scripts that run out at each place the program waits for a key.
struct Script {
    const char* where;
    std::string keys;
    std::set<std::string> newFiles;  // files the script rightly makes
    std::string dataAfter = data;    // the transfer writes the page before it asks
};

const std::string edited = "XY:aaaaaaR2:bbbbbbR3:cccccc";

const Script scripts[] = {
    {"the file-name prompt, before any key", "", {}},
    {"the file-name prompt, a name half typed", "DATA", {}},
    {"the record-length prompt", "DATA.DAT\r", {}},
    {"the partial-record warning", "DATA.DAT\r10\r", {}},
    {"the editing screen", "DATA.DAT\r9\r", {}},
    {"the editing screen, edits not yet written", "DATA.DAT\r9\rXYZ\x1b[BQQ", {}},
    {"a lone Esc, resolved by the end", "DATA.DAT\r9\rXY\x1b", {}},
    {"a sequence cut off by the end", "DATA.DAT\r9\rXY\x1b[1;", {}},
    {"a character cut off by the end", "DATA.DAT\r9\rXY\xc3", {}},
    {"the second key of Ctrl-K", "DATA.DAT\r9\rXY\x0b", {}},
    {"the jump prompt", "DATA.DAT\r9\rXY\n2", {}},
    {"the transfer prompt", "DATA.DAT\r9\rXY\x0bT", {}, edited},
    {"the overwrite question", "DATA.DAT\r9\rXY\x0bTOLD.DAT\r", {}, edited},
    {"the transfer's report", "DATA.DAT\r9\r\x0bTNEW.DAT\r", {"NEW.DAT"}},
};

TEST(InputEnd, WhereverTheKeysRunOutTheProgramEndsAsABreakDoesWithoutSpinning) {
    for (const Script& script : scripts) {
        for (Input in : {Input::closedPipe, Input::file}) {
            SCOPED_TRACE(std::string("keys from ") + nameOf(in) + ", ending at " + script.where);
            TestDirectory dir;
            dir.write("DATA.DAT", data);
            dir.write("OLD.DAT", "keep me");
            Outcome run = runWithoutTerminal(dir, script.keys, in, Output::file);
            EXPECT_TRUE(endedCleanly(run, keysRanOut));
            EXPECT_LT(cpuSeconds(run.usage), cpuBoundSeconds);
            EXPECT_EQ(dir.read("DATA.DAT"), script.dataAfter) << "no page written, as at a break";
            EXPECT_EQ(dir.read("OLD.DAT"), "keep me");
            EXPECT_EQ(run.output, "") << "no terminal: nothing is drawn";
            EXPECT_EQ(run.errors, "");
            std::set<std::string> expected = {".errors", ".screen", ".script", "DATA.DAT",
                                              "OLD.DAT"};
            expected.insert(script.newFiles.begin(), script.newFiles.end());
            EXPECT_EQ(dir.names(), expected);
            if (script.newFiles.count("NEW.DAT")) {
                EXPECT_EQ(dir.read("NEW.DAT"), data);
            }
        }
    }
}

// A closed descriptor included: the next file opened must not take its place.
TEST(InputEnd, NoKeysAtAllWhateverTheOutputIs) {
    for (Input in : {Input::devNull, Input::closedPipe, Input::closed}) {
        for (Output out :
             {Output::file, Output::pipe, Output::closedPipe, Output::devNull, Output::closed}) {
            SCOPED_TRACE(std::string("keys from ") + nameOf(in) + ", screen to " + nameOf(out));
            TestDirectory dir;
            Outcome run = runWithoutTerminal(dir, "", in, out);
            EXPECT_TRUE(endedCleanly(run, keysRanOut));
            EXPECT_LT(cpuSeconds(run.usage), cpuBoundSeconds);
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(run.errors, "");
        }
    }
}

// The finishing command still works with the screen redirected, and an error still reaches
// standard error.
TEST(InputEnd, AScriptThatFinishesWritesItsPageWhateverTheOutputIs) {
    for (Output out : {Output::file, Output::pipe, Output::closedPipe, Output::devNull}) {
        SCOPED_TRACE(std::string("screen to ") + nameOf(out));
        TestDirectory dir;
        dir.write("DATA.DAT", data);
        Outcome run = runWithoutTerminal(dir,
                                         "DATA.DAT\r9\rXYZ\x0b"
                                         "D",
                                         Input::file, out);
        EXPECT_TRUE(endedCleanly(run, 0));
        EXPECT_EQ(dir.read("DATA.DAT"), "XYZaaaaaaR2:bbbbbbR3:cccccc");
        EXPECT_EQ(run.output, "");

        Outcome failed = runWithoutTerminal(dir, "MISSING/X.DAT\r", Input::file, out);
        EXPECT_TRUE(endedCleanly(failed, 76));
        EXPECT_EQ(failed.errors.rfind("Error 76 occurred in module RECPAD   at address ", 0), 0u)
            << failed.errors;
    }
}

// Keys from the terminal, the screen elsewhere: raw mode still reads each key at once, and
// the terminal gets its settings back.
TEST(InputEnd, KeysFromATerminalWithTheScreenRedirected) {
    for (const char* redirect : {"> .screen", "| cat > .screen"}) {
        SCOPED_TRACE(redirect);
        TestDirectory dir;
        dir.write("DATA.DAT", data);
        Launch launch;
        launch.argv = {"/bin/sh", "-c", std::string(RECPAD_BINARY) + " " + redirect};
        launch.workingDirectory = dir.path;
        rusage before{};
        getrusage(RUSAGE_CHILDREN, &before);
        PtySession s(launch);
        // Keys typed before raw mode would meet the line discipline's own rules.
        ASSERT_TRUE(
            s.waitFor([&] { return (s.currentSettings().c_lflag & ICANON) == 0; }, "raw mode"));
        s.sendKeys(
            "DATA.DAT\r9\rXYZ\x0b"
            "D");
        std::optional<int> status = s.waitForExit();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        rusage after{};
        getrusage(RUSAGE_CHILDREN, &after);
        EXPECT_LT(cpuSeconds(after) - cpuSeconds(before), cpuBoundSeconds);
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_EQ(dir.read("DATA.DAT"), "XYZaaaaaaR2:bbbbbbR3:cccccc");
        EXPECT_EQ(dir.read(".screen"), "");
    }
}

// The screen on the terminal, keys from a pipe that ends: no closing dialogue to wait in.
TEST(InputEnd, KeysFromAPipeThatEndsWithTheScreenOnTheTerminal) {
    TestDirectory dir;
    dir.write("DATA.DAT", data);
    Launch launch;
    launch.argv = {"/bin/sh", "-c", std::string("printf 'DATA.DAT\\r9\\rXYZ' | ") + RECPAD_BINARY};
    launch.workingDirectory = dir.path;
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    PtySession s(launch);
    std::optional<int> status = s.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == keysRanOut) << *status;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    EXPECT_LT(cpuSeconds(after) - cpuSeconds(before), cpuBoundSeconds);
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(dir.read("DATA.DAT"), data);
    EXPECT_NE(s.rawOutput().find("File: DATA.DAT"), std::string::npos) << "the editor was shown";
    EXPECT_EQ(s.rawOutput().find("Hit any key"), std::string::npos);
}

}  // namespace
}  // namespace recpad::e2e
