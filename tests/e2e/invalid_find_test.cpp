// Ctrl-Q I on a file of 4 GiB, through a real terminal: the progress it shows while it reads,
// Esc stopping it, and a search that runs to the end and lands on the invalid value.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <regex>
#include <set>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/machine.h"

namespace recpad::e2e {
namespace {

constexpr int length = 64;
constexpr std::int64_t count = (std::int64_t{4} << 30) / length;  // 67,108,864 records
constexpr std::int64_t badRecord = count - 5;
constexpr int badColumn = 17;

// Sixteen IEEE floats a record: the hole's zeros are 0.0 each, every one checked.
std::string copybook() {
    std::string text = "01 FLOATS.\n";
    for (int i = 1; i <= 16; ++i) text += " 05 F" + std::to_string(i) + " COMP-1.\n";
    return text;
}

// A hole of 4 GiB with an infinity in the fifth float of one record near its end; empty, or
// why the machine cannot have it.
std::string makeFileWithInfinity(const std::string& file) {
    std::string why = support::makeSparseFile(file, std::uintmax_t(count) * length);
    if (!why.empty()) return why;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string infinity("\x7F\x80\x00\x00", 4);
    const off_t at = off_t((badRecord - 1) * length + badColumn - 1);
    if (fd < 0 || ::pwrite(fd, infinity.data(), 4, at) != 4)
        why = "cannot write the infinity into " + file;
    if (fd >= 0) ::close(fd);
    return why;
}

// The message field's progress, once a whole one is shown: "Checking", the record reached and
// the percent of the file.
std::string progressShown(const PtySession& s) {
    static const std::regex progress("Checking +[0-9]+ +[0-9]+%");
    const std::string row = s.rowText(22);
    std::smatch shown;
    return std::regex_search(row, shown, progress) ? shown.str() : std::string();
}

TEST(InvalidFind, CtrlQIOverFourGibibytesShowsProgressStopsAtEscAndLandsOnTheValue) {
    TestDirectory dir;
    ASSERT_FALSE(dir.path.empty());
    if (const std::string why = makeFileWithInfinity(dir.file("DATA.DAT")); !why.empty())
        GTEST_SKIP() << why;
    dir.write("FLOATS.CPY", copybook());
    PtySession s(withArguments(dir, {"--float", "ieee", "-l", "FLOATS.CPY"}));
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(length)));
    s.sendKeys("\x11I");
    std::set<std::string> progress;
    ASSERT_TRUE(s.waitFor(
        [&] {
            if (std::string p = progressShown(s); !p.empty()) progress.insert(p);
            return progress.size() >= 2;
        },
        "the search's progress, twice", std::chrono::seconds(60)));
    const auto sent = std::chrono::steady_clock::now();
    s.sendKeys(key::esc);
    ASSERT_TRUE(s.waitForText(22, "Cancelled", std::chrono::seconds(10)));
    // Told, not asserted: bench/README.md gives the figure.
    RecordProperty("cancel_ms", int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - sent)
                                        .count()));
    EXPECT_TRUE(s.waitForText(23, "Current record #:   1"));
    EXPECT_EQ(s.cursor().row, 1);
    EXPECT_EQ(s.cursor().column, 1);

    s.sendKeys("\x11i");
    const std::string badRow = "Current record #:   " + std::to_string(badRecord);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(23).starts_with(badRow); },
                          "the invalid value's record", std::chrono::seconds(180)));
    EXPECT_TRUE(s.waitFor([&] { return s.cursor().row == 1 && s.cursor().column == badColumn; },
                          "the cursor on the field"));
    EXPECT_TRUE(s.waitForText(22, "not a finite number"));
    s.sendKeys(key::ctrlK + "Q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

}  // namespace
}  // namespace recpad::e2e
