#include "records/find_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/glyphs.h"

namespace recpad {
namespace {

// The oracle: every start compared byte by byte, kept where the hit lies wholly within one
// record and within the request's columns.
bool hitAt(const std::string& records, std::size_t length, const FindRequest& r, std::size_t at) {
    const std::size_t column = at % length, size = r.bytes.size();
    const auto last = std::min<std::size_t>(std::size_t(r.lastColumn), length);
    if (column < std::size_t(r.firstColumn - 1) || column + size > last) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const auto a = static_cast<unsigned char>(records[at + i]);
        const auto b = static_cast<unsigned char>(r.bytes[i]);
        if (r.anyCase ? lowerCase(a) != lowerCase(b) : a != b) return false;
    }
    return true;
}

// Random records of a few bytes, so that hits are many and fall across record ends, with
// random columns ranges, in either case, from random places forwards and backwards.
TEST(RecordScanner, HitsLieWithinOneRecordAndTheColumnsAsAByteByByteSearchFindsThem) {
    std::mt19937 rng(25);
    const std::string alphabet = "aAb ";
    int found = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t length = 1 + rng() % 70, count = 1 + rng() % 40;
        std::string records;
        for (std::size_t i = 0; i < length * count; ++i) records += alphabet[rng() % 4];
        FindRequest r;
        for (std::size_t i = 0, n = 1 + rng() % 4; i < n; ++i) r.bytes += alphabet[rng() % 4];
        r.anyCase = rng() % 2 == 0;
        if (rng() % 2 == 0) {
            r.firstColumn = int32_t(1 + rng() % length);
            r.lastColumn = int32_t(std::size_t(r.firstColumn) + rng() % (length + 2));
        }
        const RecordScanner scan(r);
        const std::size_t from = rng() % (records.size() + 1),
                          before = rng() % (records.size() + 1);
        std::size_t first = RecordScanner::none, last = RecordScanner::none;
        for (std::size_t at = records.size(); at-- > 0;)
            if (at + r.bytes.size() <= records.size() && hitAt(records, length, r, at)) {
                if (at >= from) first = at;
                if (at < before && last == RecordScanner::none) last = at;
            }
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(scan.first(records, length, from), first);
        EXPECT_EQ(scan.last(records, length, before), last);
        found += first != RecordScanner::none;
    }
    EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace recpad
