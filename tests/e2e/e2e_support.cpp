/*
 * Starts the program under test and judges how a run went, either in a pseudo-terminal session or,
 * through runCaptured, with plain pipes. The launch helpers only fill in a Launch, which a test
 * may still change before it builds a PtySession from it. The session helpers wait for the screen
 * to show each step before they send the next keys, and they return the first failed wait. The
 * three checks of the end decode a raw wait status, so they serve both kinds of run.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace recpad::e2e {

namespace fs = std::filesystem;

Launch TestDirectory::launch() const {
    Launch l = PtySession::recpad();
    l.workingDirectory = path;
    return l;
}

Launch withArguments(const TestDirectory& dir, const std::vector<std::string>& arguments) {
    Launch launch = dir.launch();
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    return launch;
}

Captured runCaptured(const TestDirectory& dir, const std::vector<std::string>& arguments) {
    int out[2], err[2];
    Captured result;
    if (pipe(out) != 0 || pipe(err) != 0) {
        // The test is marked failed but goes on, with empty outputs and the status left at -1.
        ADD_FAILURE() << "pipe";
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        // _exit skips the exit handlers and the stdio buffers that the child copied from the test
        // process. Status 126 means the directory could not be entered, 127 that the program could
        // not be started.
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(RECPAD_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(RECPAD_BINARY, argv.data());
        _exit(127);
    }
    // While the parent holds a write end, its read never reports the end of the output.
    close(out[1]);
    close(err[1]);
    // Both pipes are watched together: draining one to its end first could leave the child blocked
    // on the other, once that is full.
    std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    std::array<std::string*, 2> into{&result.out, &result.err};
    int open = 2;
    // The 10 seconds limit each wait for output, not the whole run.
    while (open > 0 && poll(fds.data(), fds.size(), 10000) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // poll skips a negative descriptor and clears its revents, so a finished pipe stays in
            // the array. A hang-up sets revents without being asked for, which leads to the read
            // that returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, std::size_t(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // This is the undecoded status: on Linux, exit status 3 is stored as 768.
    waitpid(child, &result.status, 0);
    return result;
}

testing::AssertionResult endedNormally(std::optional<int> status) {
    return endedWithStatus(status, 0);
}

testing::AssertionResult endedWithStatus(std::optional<int> status, int exitStatus) {
    if (!status) return testing::AssertionFailure() << "still running";
    // The exit status has a meaning only after WIFEXITED, so the other ends are sorted out first.
    if (WIFSIGNALED(*status))
        return testing::AssertionFailure() << "ended by " << strsignal(WTERMSIG(*status));
    if (!WIFEXITED(*status)) return testing::AssertionFailure() << "status " << *status;
    if (WEXITSTATUS(*status) != exitStatus)
        return testing::AssertionFailure()
               << "exit status " << WEXITSTATUS(*status) << ", not " << exitStatus;
    return testing::AssertionSuccess();
}

testing::AssertionResult endedBySignal(std::optional<int> status, int signo) {
    if (!status) return testing::AssertionFailure() << "still running";
    // An exit with 128 plus the signal number, such as 143 for SIGTERM, is a normal exit and fails
    // here.
    if (!WIFSIGNALED(*status)) {
        return testing::AssertionFailure()
               << "status " << *status << ", not ended by " << strsignal(signo);
    }
    if (WTERMSIG(*status) != signo)
        return testing::AssertionFailure()
               << "ended by " << strsignal(WTERMSIG(*status)) << ", not by " << strsignal(signo);
    return testing::AssertionSuccess();
}

testing::AssertionResult shows(PtySession& s, const std::string& text,
                               std::chrono::milliseconds within) {
    return s.waitFor([&] { return s.screenText().find(text) != std::string::npos; },
                     "a row with \"" + text + "\"", within);
}

testing::AssertionResult openInEditor(PtySession& s, const std::string& name,
                                      const std::string& length) {
    if (auto shown = s.waitForText(promptRow, fileNamePrompt); !shown) return shown;
    s.sendKeys(name + key::enter);
    if (auto shown = s.waitForText(promptRow + 1, lengthPrompt); !shown) return shown;
    s.sendKeys(length + key::enter);
    if (auto shown = s.waitForText(22, "File: " + name); !shown) return shown;
    return s.waitForText(25, "COL 1");
}

testing::AssertionResult finishWithSave(PtySession& s) {
    s.sendKeys(key::ctrlK + "D");
    // The terminal is checked only after the exit. On failure the last screen is added, to show
    // where the program stopped.
    if (auto ended = endedNormally(s.waitForExit()); !ended) return ended << "\n" << s.screenText();
    return s.terminalRestored();
}

}  // namespace recpad::e2e
