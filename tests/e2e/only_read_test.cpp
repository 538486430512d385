// -R and -t only read the data file: it is never opened for writing, not even to look at it
// before the open, so a file that may not be opened for writing is read like any other.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/keys.h"

namespace recpad::e2e {
namespace {

struct ReadOnlyUse {
    const char* name;
    std::vector<std::string> arguments;  // the data file is RUNNING.DAT or DATA.DAT, length 64
    std::string keys;                    // to the end, once the program is at its screen
    std::string shown;                   // a row holds it when the file was taken
    std::string answer = {};             // to the overwrite question the keys lead to, and on
};

// Named as the target too, the data file is asked about (-R) or refused (-t) as any file that
// is not empty, and still not opened for writing.
std::vector<ReadOnlyUse> readOnlyUses(const std::string& data) {
    return {
        {"-R", {"-R", data, "64"}, key::ctrlK + "D", "File: " + data + " (read only)"},
        {"-R, the transfer onto the data file",
         {"-R", data, "64"},
         key::ctrlK + "T" + data + "\r",
         "File: " + data + " (read only)",
         "N" + key::ctrlK + "D"},
        {"-t", {"-t", "OUT.DAT", data, "64"}, "", "From " + data + " to OUT.DAT: "},
        {"-t onto the data file",
         {"-t", "./" + data, data, "64"},
         "",
         "./" + data + " is the data file itself"},
    };
}

// Runs the use to its end: exit status 0 (1 for a refused target), the terminal as it was.
void runToEnd(const TestDirectory& dir, const ReadOnlyUse& use) {
    PtySession s(withArguments(dir, use.arguments));
    if (!use.keys.empty()) {
        const std::string last = "Press C to edit anyway";
        ASSERT_TRUE(s.waitFor(
            [&] {
                const std::string screen = s.screenText();
                return screen.find(use.shown) != std::string::npos ||
                       screen.find(last) != std::string::npos;
            },
            "the editing screen or the partial-record warning"))
            << s.screenText();
        if (s.screenText().find(last) != std::string::npos) s.sendKeys(support::editAnyway);
        ASSERT_TRUE(s.waitForText(25, "COL 1")) << s.screenText();
        ASSERT_TRUE(shows(s, use.shown));
        s.sendKeys(use.keys);
        if (!use.answer.empty()) {
            ASSERT_TRUE(shows(s, "Overwrite it? (Y/N):")) << s.screenText();
            s.sendKeys(use.answer);
        }
    }
    const bool refused = use.shown.find("is the data file itself") != std::string::npos;
    EXPECT_TRUE(endedWithStatus(s.waitForExit(), refused ? 1 : 0)) << s.screenText();
    EXPECT_TRUE(s.terminalRestored());
    if (use.keys.empty()) {
        EXPECT_TRUE(shows(s, use.shown));
    }
}

// A running program cannot be opened for writing (ETXTBSY): read-only it opens all the same.
// The test's own program file stands in for a data file that is being run.
TEST(OnlyRead, ARunningProgramIsReadLikeAnyOtherFile) {
    char self[PATH_MAX] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) < 0) GTEST_SKIP() << "no /proc/self/exe";
    const int probe = open(self, O_RDWR | O_CLOEXEC);
    if (probe >= 0) close(probe);
    if (probe >= 0 || errno != ETXTBSY)
        GTEST_SKIP() << "this system lets a running program be opened for writing";
    for (const ReadOnlyUse& use : readOnlyUses("RUNNING.DAT")) {
        SCOPED_TRACE(use.name);
        TestDirectory dir;
        ASSERT_EQ(symlink(self, dir.file("RUNNING.DAT").c_str()), 0);
        runToEnd(dir, use);
    }
}

// What the kernel tells of the data file: no open of it for writing was closed.
TEST(OnlyRead, TheDataFileIsNeverOpenedForWriting) {
    const std::string data = records(1, 30, 64);
    for (const ReadOnlyUse& use : readOnlyUses("DATA.DAT")) {
        SCOPED_TRACE(use.name);
        TestDirectory dir;
        dir.write("DATA.DAT", data);
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0) << strerror(errno);
        ASSERT_GE(inotify_add_watch(watch, dir.file("DATA.DAT").c_str(),
                                    IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY),
                  0);
        runToEnd(dir, use);
        int writing = 0, reading = 0;
        alignas(inotify_event) char events[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                writing += (event->mask & (IN_CLOSE_WRITE | IN_MODIFY)) != 0;
                reading += (event->mask & IN_CLOSE_NOWRITE) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        close(watch);
        EXPECT_EQ(writing, 0) << "opened for writing, or written";
        EXPECT_GE(reading, 1) << "the watch saw the file read";
        EXPECT_EQ(dir.read("DATA.DAT"), data);
    }
}

}  // namespace
}  // namespace recpad::e2e
