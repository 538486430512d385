// What the end-to-end tests share around the harness: a directory of the test's own for the
// program to work in, the start-up prompts and the way past them to the editing screen, and
// the checks of how the program ended.
//
//   TestDirectory dir;
//   dir.write("DATA.DAT", records(1, 30, 10));
//   PtySession s(dir.launch());
//   ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
//   ...
//   ASSERT_TRUE(finishWithSave(s));
//   EXPECT_EQ(dir.read("DATA.DAT"), ...);
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pty_session.h"
#include "tests/support/records.h"
#include "tests/support/temp_directory.h"

namespace recpad::e2e {

inline const std::string fileNamePrompt = "Name of file to edit (CTRL-C to exit): ";
inline const std::string lengthPrompt = "Record length (1-2048, or C to compute): ";
inline constexpr int promptRow = 10;  // the file name's; the record length's is the next
// The closing dialogue's line, after a break or an error report.
inline const std::string closingText = "Hit any key to return to system";

// A directory of the test's own, made empty and removed with everything in it afterwards.
class TestDirectory : public support::TempDirectory {
  public:
    TestDirectory() : TempDirectory("recpad-e2e") {}
    // build/recpad with this directory as its working directory.
    Launch launch() const;
};

using support::records;
using support::recordText;

// The launch of build/recpad in `dir` with these command-line arguments.
Launch withArguments(const TestDirectory& dir, const std::vector<std::string>& arguments);

// Standard output, standard error and the wait status of a run with no terminal at all:
// standard input /dev/null, the two outputs pipes.
struct Captured {
    std::string out, err;
    int status = -1;
};
Captured runCaptured(const TestDirectory& dir, const std::vector<std::string>& arguments);

// The wait status of a normal end: exit status 0.
testing::AssertionResult endedNormally(std::optional<int> status);
// An end with this exit status: the error number after an error report, 1 when the keys ran
// out.
testing::AssertionResult endedWithStatus(std::optional<int> status, int exitStatus);
// An end by this signal, re-raised after the terminal was restored.
testing::AssertionResult endedBySignal(std::optional<int> status, int signo);

// Some row of the screen holds `text`.
testing::AssertionResult shows(PtySession& s, const std::string& text,
                               std::chrono::milliseconds within = defaultWait);

// Answers the two prompts and waits for the editing screen, its status area drawn in full.
testing::AssertionResult openInEditor(PtySession& s, const std::string& name,
                                      const std::string& length);

// Ctrl-K D: the page written, the program ended normally and the terminal restored.
testing::AssertionResult finishWithSave(PtySession& s);

}  // namespace recpad::e2e
