#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/glyphs.h"

namespace recpad {
namespace {

// The oracle: every start compared byte by byte.
bool matchesAt(const std::string& text, std::size_t at, const std::string& pattern, bool anyCase) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]),
             b = static_cast<unsigned char>(pattern[i]);
        if (anyCase ? lowerCase(a) != lowerCase(b) : a != b) return false;
    }
    return true;
}

std::size_t naiveFirst(const std::string& text, const std::string& p, bool anyCase,
                       std::size_t from) {
    for (std::size_t at = from; at + p.size() <= text.size(); ++at)
        if (matchesAt(text, at, p, anyCase)) return at;
    return BytePattern::none;
}

std::size_t naiveLast(const std::string& text, const std::string& p, bool anyCase,
                      std::size_t before) {
    for (std::size_t at = std::min(before, text.size() + 1); at-- > 0;)
        if (at + p.size() <= text.size() && matchesAt(text, at, p, anyCase)) return at;
    return BytePattern::none;
}

// Few distinct bytes, so that patterns are found often and their ends fall at every place
// within the sixteen starts looked at together; letters in both cases among them.
TEST(BytePattern, AgreesWithAByteByByteSearchForwardAndBackward) {
    std::mt19937 rng(7);
    const std::string alphabet = "aAbB\x84\x8e\xfa\x00z";
    auto pick = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string text = pick(rng() % 80);
        const std::string pattern = pick(1 + rng() % 4);
        const bool anyCase = rng() % 2 == 0;
        const BytePattern p(pattern, anyCase);
        const std::size_t from = rng() % (text.size() + 2);
        const std::size_t before = rng() % (text.size() + 2);
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::size_t first = p.firstIn(text, from);
        EXPECT_EQ(first, naiveFirst(text, pattern, anyCase, from));
        EXPECT_EQ(p.lastIn(text, before), naiveLast(text, pattern, anyCase, before));
        found += first != BytePattern::none;
    }
    EXPECT_GT(found, 1000);  // the table above tests hits, not only misses
}

// A run of one byte and a long pattern of it with another byte inside: nearly every start
// passes the quick look, so the search goes over to its steady one. Matches are put at chunk
// ends and across them, in both cases where letters may match in either.
TEST(BytePattern, ARunOfOneByteFindsTheSameMatchesAsAByteByByteSearch) {
    std::mt19937 rng(11);
    const std::string pattern = std::string(40, 'a') + "b" + std::string(23, 'a');
    for (const bool anyCase : {false, true}) {
        std::string text(200'000, 'a');
        if (anyCase)
            for (std::size_t i = 0; i < text.size(); i += 3) text[i] = 'A';
        for (const std::size_t at : {std::size_t{70'000}, std::size_t{65'536 - 30},
                                     std::size_t{131'072 - 64}, std::size_t{199'000}})
            text.replace(at, pattern.size(), anyCase ? "AA" + pattern.substr(2) : pattern);
        const BytePattern p(pattern, anyCase);
        for (int round = 0; round < 12; ++round) {
            const std::size_t from = rng() % text.size(), before = rng() % text.size();
            SCOPED_TRACE(testing::Message() << anyCase << " from " << from << " before " << before);
            EXPECT_EQ(p.firstIn(text, from), naiveFirst(text, pattern, anyCase, from));
            EXPECT_EQ(p.lastIn(text, before), naiveLast(text, pattern, anyCase, before));
        }
        EXPECT_EQ(p.firstIn(text), 65'536 - 30);
        EXPECT_EQ(p.lastIn(text, text.size()), 199'000);
        EXPECT_EQ(p.firstIn(text, 199'001), BytePattern::none);
        EXPECT_EQ(p.lastIn(text, 65'536 - 30), BytePattern::none);
    }
}

TEST(BytePattern, AnEmptyPatternOrAShortTextHasNoMatch) {
    EXPECT_EQ(BytePattern("", false).firstIn("abc"), BytePattern::none);
    EXPECT_EQ(BytePattern("", false).lastIn("abc", 3), BytePattern::none);
    EXPECT_EQ(BytePattern("abcd", false).firstIn("abc"), BytePattern::none);
    EXPECT_EQ(BytePattern("abc", false).lastIn("abc", 0), BytePattern::none);
    EXPECT_EQ(BytePattern("ABC", true).lastIn("xabc", 2), 1U);
}

}  // namespace
}  // namespace recpad
