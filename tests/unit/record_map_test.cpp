#include "files/record_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace recpad {
namespace {

// Records of 100 bytes, which do not divide a window, and a partial one at the end.
std::string fileBytes(std::size_t records) {
    std::string bytes;
    for (std::size_t r = 0; r < records; ++r)
        bytes += std::string(100, char('A' + r % 26)).replace(0, 8, std::to_string(10'000'000 + r));
    return bytes + "partial";
}

class RecordMapTest : public ::testing::Test {
  protected:
    void TearDown() override { RecordFile::closeAll(); }
    support::TempDirectory dir{"record-map"};
};

TEST_F(RecordMapTest, WindowsHoldTheFilesWholeRecordsInTurnForwardsAndBackwards) {
    const std::size_t count = 60'000;  // three windows and a part
    const std::string bytes = fileBytes(count);
    dir.write("DATA.DAT", bytes);
    RecordFile file;
    file.openForReading(dir.file("DATA.DAT"), 100);
    RecordMap map(file);
    int32_t next = 1;
    for (int windows = 0; next <= int32_t(count); ++windows) {
        const std::string_view got = map.recordsFrom(next, int32_t(count) - next + 1);
        ASSERT_FALSE(got.empty()) << "record " << next;
        ASSERT_EQ(got, std::string_view(bytes).substr(std::size_t(next - 1) * 100, got.size()));
        next += int32_t(got.size() / 100);
        ASSERT_LE(windows, 4);
    }
    EXPECT_TRUE(map.recordsFrom(next, 1).empty());  // the partial record is read as usual
    for (int32_t end = int32_t(count), first = 0; end >= 1; end = first - 1) {
        const std::string_view got = map.recordsEndingWith(end, end, first);
        ASSERT_FALSE(got.empty()) << "record " << end;
        ASSERT_EQ(got.size(), std::size_t(end - first + 1) * 100);
        ASSERT_EQ(got, std::string_view(bytes).substr(std::size_t(first - 1) * 100, got.size()));
    }
    EXPECT_FALSE(map.cut());
}

// Another program cuts the file short while a window of it is being read: the pages it lost
// read as zeros instead of ending the program, and the map serves nothing more.
TEST_F(RecordMapTest, AFileCutShortUnderAWindowReadsAsZerosAndIsTold) {
    const std::string bytes = fileBytes(30'000);
    dir.write("DATA.DAT", bytes);
    RecordFile file;
    file.openForReading(dir.file("DATA.DAT"), 100);
    RecordMap map(file);
    const std::string_view got = map.recordsFrom(1, 30'000);
    ASSERT_GT(got.size(), std::size_t{1} << 20);
    EXPECT_EQ(got.substr(0, 100), std::string_view(bytes).substr(0, 100));
    ASSERT_EQ(::truncate(dir.file("DATA.DAT").c_str(), 4096), 0);
    EXPECT_EQ(got[got.size() - 1], '\0');
    EXPECT_EQ(got[8192], '\0');
    EXPECT_TRUE(map.cut());
    EXPECT_TRUE(map.recordsFrom(1, 1).empty());
}

}  // namespace
}  // namespace recpad
