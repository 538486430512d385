// Files past 2 GiB and 4 GiB, sparse so that they take no room: the record count is divided
// in 64 bits, the last page shows the records at the file's far end, and an edit there is
// written at its own position.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "scenario.h"
#include "tests/support/machine.h"

namespace recpad::test {
namespace {

constexpr int64_t gib = int64_t(1) << 30;

// Record n's text, for the records written at the end of an otherwise empty file.
std::string tailRecord(int64_t n, int length) {
    std::string text = "T" + std::to_string(n) + "|";
    while (int(text.size()) < length) text += char('a' + (text.size() + std::size_t(n)) % 26);
    return text.substr(0, std::size_t(length));
}

// A sparse file of `bytes` whose last `tail` whole records of `length` hold tailRecord texts;
// empty, or why the machine cannot make it.
std::string writeLargeFile(const Scenario& s, const char* name, int64_t bytes, int length,
                           int tail) {
    const std::string why = support::makeSparseFile(s.path(name), std::uintmax_t(bytes));
    if (!why.empty()) return why;
    int fd = ::open(s.path(name).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open " + s.path(name);
    const int64_t count = bytes / length;
    for (int64_t n = count - tail + 1; n <= count; ++n) {
        const std::string text = tailRecord(n, length);
        EXPECT_EQ(::pwrite(fd, text.data(), text.size(), off_t((n - 1) * length)),
                  ssize_t(text.size()));
    }
    ::close(fd);
    return {};
}

std::string readAt(const Scenario& s, const char* name, int64_t position, std::size_t count) {
    std::string bytes(count, '\0');
    int fd = ::open(s.path(name).c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    bytes.resize(std::size_t(std::max<ssize_t>(0, ::pread(fd, bytes.data(), count, position))));
    ::close(fd);
    return bytes;
}

int64_t sizeOf(const Scenario& s, const char* name) {
    return int64_t(std::filesystem::file_size(s.path(name)));
}

std::string shown(const std::string& record) {
    std::string row = record.substr(0, 80);
    row.resize(80, ' ');
    return row;
}

TEST(LargeFile, LastPageShowsTheRecordsAtTheFarEndAndAnEditThereIsWrittenInPlace) {
    const struct {
        const char* name;
        int64_t bytes;
        int length;
        const char* partialAnswer;  // the key that goes on past the partial-record warning
    } cases[] = {
        {"just past 2 GiB, length 100", 100 * int64_t(21474837), 100, nullptr},
        {"just past 4 GiB, length 2048", 4 * gib + 2048 * 5, 2048, nullptr},
        {"6 GiB, length 4", 6 * gib, 4, nullptr},
        {"past 4 GiB with a partial record, length 1000", 4 * gib + 1000 * 7 + 13, 1000, "C"},
        {"2^31 - 1 records of 2 bytes, just under 4 GiB", 2 * (gib * 2 - 1), 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t count = c.bytes / c.length;
        Scenario s;
        const std::string why = writeLargeFile(s, "BIG.DAT", c.bytes, c.length, 20);
        if (!why.empty()) GTEST_SKIP() << why;
        s.open("BIG.DAT", std::to_string(c.length));
        if (c.partialAnswer) s.type(c.partialAnswer);
        // The last page, then the first byte of its last record overtyped and the page written.
        s.press(key::ctrlPgDn).press(key::down, 19).type("#");
        s.press(key::ctrl('K')).type("D");
        ASSERT_EQ(s.run().kind, ProgramEnd::Kind::normal) << s.screen();

        EXPECT_EQ(s.state().recordCount, count);
        EXPECT_EQ(s.state().topRecord, count - 19);
        EXPECT_EQ(sizeOf(s, "BIG.DAT"), c.bytes) << "the length is kept";
        std::string last = tailRecord(count, c.length);
        last[0] = '#';
        EXPECT_EQ(readAt(s, "BIG.DAT", (count - 1) * c.length, std::size_t(c.length)), last);
        EXPECT_EQ(readAt(s, "BIG.DAT", (count - 2) * c.length, std::size_t(c.length)),
                  tailRecord(count - 1, c.length))
            << "the record before it is untouched";
    }
}

// The screen before the page is written: the window, the count and the record number.
TEST(LargeFile, TheLastPageScreenNamesTheCountAndTheLastRecordNumber) {
    const struct {
        int64_t bytes;
        int length;
    } cases[] = {{100 * int64_t(21474837), 100}, {4 * gib + 2048 * 5, 2048}, {6 * gib, 4}};
    for (const auto& c : cases) {
        const int64_t count = c.bytes / c.length;
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes of records of " + std::to_string(c.length));
        Scenario s;
        const std::string why = writeLargeFile(s, "BIG.DAT", c.bytes, c.length, 20);
        if (!why.empty()) GTEST_SKIP() << why;
        s.open("BIG.DAT", std::to_string(c.length)).press(key::ctrlPgDn).press(key::down, 19);
        ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
        for (int r = 1; r <= 20; ++r)
            EXPECT_EQ(s.row(r), shown(tailRecord(count - 20 + r, c.length))) << "row " << r;
        EXPECT_EQ(s.rowTrimmed(23), "Current record #:   " + std::to_string(count));
        EXPECT_EQ(s.rowTrimmed(24), "Total records in file:  " + std::to_string(count) +
                                        "   Record length= " + std::to_string(c.length));
    }
}

TEST(LargeFile, ACountPast2147483647IsError63AndTheFileIsUntouched) {
    const struct {
        int64_t bytes;
        int length;
        bool refused;
    } cases[] = {
        {2 * gib - 1, 1, false},         // 2,147,483,647 records: the largest count
        {2 * gib, 1, true},              // one more
        {4 * gib - 2, 2, false},         // the largest count again
        {4 * gib, 2, true},              // 2^31 records of 2 bytes
        {4 * gib + 1, 2, true},          // the same with a partial record
        {6 * gib + 3, 3, true},          // 2^31 + 1 records
        {2048 * (2 * gib), 2048, true},  // 4 TiB of the longest records
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, length " + std::to_string(c.length));
        Scenario s;
        const std::string why = writeLargeFile(s, "BIG.DAT", c.bytes, c.length, 0);
        if (!why.empty()) GTEST_SKIP() << why;
        s.open("BIG.DAT", std::to_string(c.length));
        const ProgramEnd end = s.run();
        if (c.refused) {
            EXPECT_EQ(end.kind, ProgramEnd::Kind::error) << s.screen();
            EXPECT_EQ(end.errorNumber, 63);
        } else {
            EXPECT_EQ(end.kind, ProgramEnd::Kind::inputEnded) << s.screen();
            EXPECT_EQ(s.state().recordCount, c.bytes / c.length);
        }
        EXPECT_EQ(sizeOf(s, "BIG.DAT"), c.bytes);
    }
}

}  // namespace
}  // namespace recpad::test
