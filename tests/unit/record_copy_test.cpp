#include "files/record_copy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_test_support.h"
#include "files/file_removal.h"

namespace recpad {
namespace {

constexpr unsigned char marker = 250;
constexpr int length = 3;

// 2,000,000 records of 3 bytes, every seventh the marker: the copy reads them in many blocks.
std::string sourceBytes() {
    std::string bytes;
    for (int n = 0; n < 2000000; ++n)
        bytes += n % 7 == 3 ? std::string(length, char(marker)) : std::string{'a', char(n), 'z'};
    return bytes;
}

// What a filter of one record at a time keeps of the first `records` records.
std::string keptOf(const std::string& bytes, int64_t records) {
    std::string kept;
    const std::string deleted(length, char(marker));
    for (int64_t n = 0; n < records; ++n) {
        std::string rec = bytes.substr(std::size_t(n * length), length);
        if (rec != deleted) kept += rec;
    }
    return kept;
}

std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Steps {
    std::vector<CopyProgress> seen;
    std::size_t stopAt = SIZE_MAX;  // the step that answers false
};

bool record(void* context, const CopyProgress& reached) {
    auto& steps = *static_cast<Steps*>(context);
    steps.seen.push_back(reached);
    return steps.seen.size() != steps.stopAt;
}

class RecordCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bytes = sourceBytes() + "xy";  // a partial record at the end is never read
        std::ofstream("DATA.DAT", std::ios::binary) << bytes;
        source.openRecords("DATA.DAT", length);
        target.openRecords("OUT.DAT", length);
    }
    void TearDown() override { RecordFile::closeAll(); }

    CopyProgress copy(Steps& steps) {
        CopyProgress done = copyKeptRecords(source, target, count, marker, record, &steps);
        target.close();
        return done;
    }

    test::WorkingDirectory directory;
    std::string bytes;
    int32_t count = 2000000;
    RecordFile source, target;
};

// Each step sees the progress grow, block by block, and the last one the whole copy.
TEST_F(RecordCopyTest, StepsFollowTheCopyToItsEnd) {
    Steps steps;
    const CopyProgress done = copy(steps);
    ASSERT_GT(steps.seen.size(), 2u);
    for (std::size_t i = 1; i < steps.seen.size(); ++i) {
        EXPECT_GT(steps.seen[i].read, steps.seen[i - 1].read);
        EXPECT_GE(steps.seen[i].written, steps.seen[i - 1].written);
    }
    EXPECT_EQ(done.read, count);
    EXPECT_EQ(done.written, count - count / 7);
    EXPECT_EQ(steps.seen.back().read, done.read);
    EXPECT_EQ(steps.seen.back().written, done.written);
    EXPECT_EQ(contents("OUT.DAT"), keptOf(bytes, count));
}

// A step that says stop leaves the target with the kept records of the blocks before it,
// whole, and the copy answers where it stopped.
TEST_F(RecordCopyTest, AStopKeepsTheRecordsOfTheBlocksBefore) {
    for (std::size_t stopAt : {std::size_t(1), std::size_t(4)}) {
        SCOPED_TRACE(stopAt);
        target.close();
        emptyFile("OUT.DAT");
        target.openRecords("OUT.DAT", length);
        Steps steps;
        steps.stopAt = stopAt;
        const CopyProgress done = copy(steps);
        ASSERT_EQ(steps.seen.size(), stopAt);
        const CopyProgress before = stopAt == 1 ? CopyProgress{} : steps.seen[stopAt - 2];
        EXPECT_EQ(done.read, before.read);
        EXPECT_EQ(done.written, before.written);
        EXPECT_LT(done.read, count);
        EXPECT_EQ(contents("OUT.DAT"), keptOf(bytes, done.read));
    }
}

}  // namespace
}  // namespace recpad
