// Ctrl-Q F on a file of 4 GiB, through a real terminal: the progress it shows while it reads,
// Esc stopping it at once, and a find that runs to the end and lands on the hit.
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
constexpr std::int64_t count = (std::int64_t{4} << 30) / length;  // 67,108,864 records
constexpr std::int64_t hitRecord = count - 5;
constexpr int hitColumn = 17;
const std::string needle = "NEEDLE42";

// A hole of 4 GiB with the text written into one record near its end; empty, or why the
// machine cannot have it.
std::string makeFileWithNeedle(const std::string& file) {
    std::string why = support::makeSparseFile(file, std::uintmax_t(count) * length);
    if (!why.empty()) return why;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    const off_t at = off_t((hitRecord - 1) * length + hitColumn - 1);
    if (fd < 0 || ::pwrite(fd, needle.data(), needle.size(), at) != ssize_t(needle.size()))
        why = "cannot write the text into " + file;
    if (fd >= 0) ::close(fd);
    return why;
}

// The message field's progress, once a whole one is shown: "Searching", the record reached and
// the percent of the file.
std::string progressShown(const PtySession& s) {
    static const std::regex progress("Searching +[0-9]+ +[0-9]+%");
    const std::string row = s.rowText(22);
    std::smatch shown;
    return std::regex_search(row, shown, progress) ? shown.str() : std::string();
}

class FindTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        if (const std::string why = makeFileWithNeedle(dir.file("DATA.DAT")); !why.empty())
            GTEST_SKIP() << why;
    }
    TestDirectory dir;
};

// Bytes whose first and last the hole holds everywhere: every start passes the scan's quick
// look, so the find goes at the pace of its linear worst case, seconds over 4 GiB of zeros.
const std::string slowFindKeys =
    "\x11"
    "F"
    "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00\r"
    "X\r";

TEST_F(FindTest, AFindOverFourGibibytesShowsProgressStopsAtEscAndLandsOnTheHit) {
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(length)));
    s.sendKeys(slowFindKeys);
    std::set<std::string> progress;
    ASSERT_TRUE(s.waitFor(
        [&] {
            if (std::string p = progressShown(s); !p.empty()) progress.insert(p);
            return progress.size() >= 2;
        },
        "the search's progress, twice", std::chrono::seconds(30)));
    RecordProperty("progress_seen", int(progress.size()));
    const auto sent = Clock::now();
    s.sendKeys(key::esc);
    ASSERT_TRUE(s.waitForText(22, "Cancelled", std::chrono::seconds(10)));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    RecordProperty("cancel_ms", int(took.count()));
    std::cout << "[ figure   ] Esc stopped a find over 4 GiB in " << took.count() << " ms\n";
    EXPECT_TRUE(s.waitForText(23, "Current record #:   1"));
    EXPECT_EQ(s.cursor().row, 1);
    EXPECT_EQ(s.cursor().column, 1);

    s.sendKeys(
        "\x11"
        "F"
        "needle42\r"
        "U\r");
    const std::string hitRow = "Current record #:   " + std::to_string(hitRecord);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(23).starts_with(hitRow); }, "the hit's record",
                          std::chrono::seconds(120)));
    EXPECT_TRUE(s.waitFor([&] { return s.cursor().row == 1 && s.cursor().column == hitColumn; },
                          "the cursor on the hit"));
    EXPECT_EQ(s.rowText(1).substr(std::size_t(hitColumn - 1), needle.size()), needle);
    EXPECT_TRUE(s.rowText(25).ends_with("COL " + std::to_string(hitColumn)));
    EXPECT_EQ(s.rowText(22).find("Searching"), std::string::npos);  // the field blank again
    s.sendKeys(key::ctrlK + "Q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

}  // namespace
}  // namespace recpad::e2e
