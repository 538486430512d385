// Ctrl-Q A without asking on a file of 4 GiB, through a real terminal: the progress while it
// runs, Esc stopping it with what it reached said, the record it changed before the stop
// changed in the file, and the editor going on.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <regex>
#include <set>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/machine.h"

namespace recpad::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int length = 64;
constexpr std::int64_t count = (std::int64_t{4} << 30) / length;
constexpr std::int64_t hitRecord = 1000;  // past the page, early in the file
// Bytes whose first and last the hole holds everywhere, so the scan goes at the pace of its
// linear worst case: seconds over 4 GiB.
const std::string slow("\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0", 16);

std::string makeFile(const std::string& file) {
    std::string why = support::makeSparseFile(file, std::uintmax_t(count) * length);
    if (!why.empty()) return why;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    const off_t at = off_t((hitRecord - 1) * length + 20);
    if (fd < 0 || ::pwrite(fd, slow.data(), slow.size(), at) != ssize_t(slow.size()))
        why = "cannot write the text into " + file;
    if (fd >= 0) ::close(fd);
    return why;
}

std::string readAt(const std::string& file, off_t at, std::size_t size) {
    std::string bytes(size, '\0');
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::pread(fd, bytes.data(), size, at) != ssize_t(size)) bytes.clear();
    if (fd >= 0) ::close(fd);
    return bytes;
}

std::string progressShown(const PtySession& s) {
    static const std::regex progress("Changing +[0-9]+ +[0-9]+%");
    const std::string row = s.rowText(22);
    std::smatch shown;
    return std::regex_search(row, shown, progress) ? shown.str() : std::string();
}

TEST(ChangeAll, OverFourGibibytesShowsProgressStopsAtEscAndKeepsWhatItChanged) {
    TestDirectory dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string file = dir.file("DATA.DAT");
    if (const std::string why = makeFile(file); !why.empty()) GTEST_SKIP() << why;
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(length)));
    s.sendKeys(
        "\x11"
        "A"
        "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00\r"
        "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41\r"
        "XGN\r");
    std::set<std::string> progress;
    ASSERT_TRUE(s.waitFor(
        [&] {
            if (std::string p = progressShown(s); !p.empty()) progress.insert(p);
            return progress.size() >= 2;
        },
        "the change's progress, twice", std::chrono::seconds(60)));
    const auto sent = Clock::now();
    s.sendKeys(key::esc);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(22).starts_with("Stopped before record "); },
                          "the stop said", std::chrono::seconds(10)))
        << s.rowText(22);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    RecordProperty("cancel_ms", int(took.count()));
    std::cout << "[ figure   ] Esc stopped a change-all over 4 GiB in " << took.count() << " ms\n";
    static const std::regex stopped("Stopped before record ([0-9]+): 1 changes in 1 records");
    std::smatch shown;
    const std::string row = s.rowText(22);
    ASSERT_TRUE(std::regex_search(row, shown, stopped)) << row;
    EXPECT_GT(std::stoll(shown[1].str()), hitRecord);
    EXPECT_LT(std::stoll(shown[1].str()), count);
    EXPECT_EQ(readAt(file, off_t((hitRecord - 1) * length + 20), slow.size()),
              std::string(16, 'A'));
    s.sendKeys(" ");
    EXPECT_TRUE(s.waitForText(23, "Current record #:   1"));
    s.sendKeys(key::ctrlK + "Q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

}  // namespace
}  // namespace recpad::e2e
