#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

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

// The folds a find may be given: none, the glyph table's letters, A-Z alone, and one that
// gives ten bytes one form and pairs others that differ in more than bit 5, so that every way
// the quick look tests a byte is taken.
struct Fold {
    const char* name;
    std::optional<CaseFold> forms;
};

std::vector<Fold> foldsToTry() {
    CaseFold glyphs{}, ascii{}, odd{};
    for (std::size_t b = 0; b < 256; ++b) {
        glyphs[b] = lowerCase((unsigned char)b);
        ascii[b] = (unsigned char)(b >= 'A' && b <= 'Z' ? b + 32 : b);
        odd[b] = (unsigned char)(b >= '0' && b <= '9' ? '0' : b);
    }
    odd['b'] = odd['B'] = odd[0x84] = 'b';
    odd[0xE1] = odd['s'] = 's';
    return {{"exact", std::nullopt}, {"glyphs", glyphs}, {"A-Z", ascii}, {"odd", odd}};
}

std::size_t referenceFirst(const std::string& text, const std::string& p, const CaseFold* fold,
                           std::size_t from) {
    for (std::size_t at = from; at + p.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < p.size() && (fold != nullptr ? (*fold)[(unsigned char)text[at + i]] ==
                                                      (*fold)[(unsigned char)p[i]]
                                                : text[at + i] == p[i]))
            ++i;
        if (i == p.size()) return at;
    }
    return BytePattern::none;
}

std::size_t referenceLast(const std::string& text, const std::string& p, const CaseFold* fold,
                          std::size_t before) {
    std::size_t last = BytePattern::none;
    for (std::size_t at = 0; at < before && at + p.size() <= text.size(); ++at)
        if (referenceFirst(text, p, fold, at) == at) last = at;
    return last;
}

const char* pathName(ScanPath path) {
    return path == ScanPath::avx2 ? "avx2" : path == ScanPath::sse2 ? "sse2" : "plain";
}

// Patterns of 1 to 200 bytes from a few bytes, put into a random text at its very start and
// end and at 31, 32, 33, 63, 64 and 65 from either end, the rest of the text ruled out or
// near misses; every path this processor runs, with every fold, forwards and backwards from
// starts on each side of the hits.
TEST(BytePattern, EveryPathAgreesWithAByteByByteSearchAtBlockEdges) {
    std::mt19937 rng(27);
    const std::string alphabet = "aAbB0\x84\xe1s\xfa\x00z";
    const auto pick = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    const std::vector<Fold> folds = foldsToTry();
    int found = 0;
    for (const std::size_t size : {1, 2, 3, 31, 32, 33, 200}) {
        for (int round = 0; round < 12; ++round) {
            const std::string pattern = pick(size);
            std::string text = pick(size + rng() % 700);
            for (const std::size_t edge : {0, 31, 32, 33, 63, 64, 65}) {
                if (edge + size > text.size() || rng() % 3 == 0) continue;
                text.replace(edge, size, pattern);
                text.replace(text.size() - size - edge, size, pattern);
            }
            for (const Fold& fold : folds) {
                const CaseFold* forms = fold.forms ? &*fold.forms : nullptr;
                const std::size_t from = rng() % (text.size() + 2);
                const std::size_t before = rng() % (text.size() + 2);
                for (const ScanPath path : scanPathsHere()) {
                    SCOPED_TRACE(testing::Message() << "size " << size << " round " << round << " "
                                                    << fold.name << " " << pathName(path));
                    const BytePattern p(pattern, forms, path);
                    for (const std::size_t f : {std::size_t{0}, from}) {
                        EXPECT_EQ(p.firstIn(text, f), referenceFirst(text, pattern, forms, f));
                        found += p.firstIn(text, f) != BytePattern::none;
                    }
                    for (const std::size_t b : {text.size(), before})
                        EXPECT_EQ(p.lastIn(text, b), referenceLast(text, pattern, forms, b));
                }
            }
        }
    }
    EXPECT_GT(found, 500);  // the hits planted above are found, not only misses told apart
}

// Today's pattern with a fold of the caller's: the same answers as with the glyph table's.
TEST(BytePattern, AFoldGivenByTheCallerIsTheOneUsed) {
    CaseFold upper{};
    for (std::size_t b = 0; b < 256; ++b) upper[b] = (unsigned char)b;
    upper[0x85] = upper[0xB7] = 0xB7;  // à and À of another code page
    const std::string text = "xx\xB7z\x85z";
    EXPECT_EQ(BytePattern("\x85z", &upper).firstIn(text), 2U);
    EXPECT_EQ(BytePattern("\x85z", &upper).lastIn(text, text.size()), 4U);
    EXPECT_EQ(BytePattern("\x85z", nullptr).firstIn(text), 4U);
    EXPECT_EQ(BytePattern("\x85Z", true).firstIn(text), 4U);  // the glyph table keeps them apart
}

}  // namespace
}  // namespace recpad
