// The harness itself: a program that cannot start is reported at once, with the reason, instead
// of a wait for a screen that never comes.
#include "pty_session.h"

#include <gtest/gtest-spi.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>

namespace recpad::e2e {
namespace {

// Filled inside the checked statements, which may use no local variables.
std::string waitMessage;
// Overwritten by each call of startAndWait, so a test must read it before the next call.
std::chrono::milliseconds waited{};

// The failed wait is stored, not asserted: EXPECT_NONFATAL_FAILURE accepts exactly one failure
// from its statement, and that has to be the session's own report of the failed start.
void startAndWait(const Launch& launch) {
    PtySession s(launch);
    const auto start = std::chrono::steady_clock::now();
    const testing::AssertionResult shown = s.waitForText(1, "never shown");
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // A wait that succeeded leaves this empty, so the caller's search for the reason then fails.
    waitMessage = shown ? "" : shown.message();
}

Launch launchOf(std::string program) {
    Launch launch;
    launch.argv = {std::move(program)};
    return launch;
}

TEST(PtyHarness, AProgramThatCannotStartIsReportedWithTheErrnoOfItsExec) {
    EXPECT_NONFATAL_FAILURE(startAndWait(launchOf("/nonexistent/recpad")),
                            "exec of /nonexistent/recpad failed: No such file or directory "
                            "(errno 2); the child exited with status 127");
    EXPECT_NE(waitMessage.find("exec of /nonexistent/recpad failed"), std::string::npos)
        << waitMessage;
    // Half of the 5000 ms default is 2500 ms, which leaves room for a slow machine yet still tells
    // an immediate failure from a timeout.
    EXPECT_LT(waited, defaultWait / 2) << "the wait ran on to its deadline";
}

// Built in a function because the checked statement cannot use a local Launch.
Launch inMissingDirectory() {
    Launch launch = launchOf("/bin/true");
    launch.workingDirectory = "/nonexistent";
    return launch;
}

TEST(PtyHarness, AWorkingDirectoryThatCannotBeEnteredIsReported) {
    EXPECT_NONFATAL_FAILURE(startAndWait(inMissingDirectory()),
                            "chdir to /nonexistent failed: No such file or directory (errno 2)");
}

Launch withFailingPreparation() {
    Launch launch = launchOf("/bin/true");
    launch.beforeExec = [] {
        // Set by hand, as no system call fails here; EPERM yields the "Operation not permitted"
        // expected below.
        errno = EPERM;
        return false;
    };
    return launch;
}

TEST(PtyHarness, APreparationThatFailsIsReported) {
    EXPECT_NONFATAL_FAILURE(startAndWait(withFailingPreparation()),
                            "the preparation before the exec failed: Operation not permitted");
}

}  // namespace
}  // namespace recpad::e2e
