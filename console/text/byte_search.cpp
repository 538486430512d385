// Sixteen starts at a time: a start may match only where both the pattern's first and its last
// byte stand in place, which one compare of each kind tells for all sixteen. On most text that
// rules out nearly every start, so whole comparisons are rare and the scan runs at the speed of
// reading memory, in either case at no extra cost and backwards as fast as forwards.
#include "console/text/byte_search.h"

#include <algorithm>
#include <cstring>

#include "console/text/glyphs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace recpad {

namespace {

constexpr std::size_t lanes = 16;

unsigned char otherCase(unsigned char byte) {
    for (int other = 0; other < 256; ++other)
        if (other != byte && lowerCase((unsigned char)other) == byte) return (unsigned char)other;
    return byte;
}

}  // namespace

BytePattern::BytePattern(std::string_view text, bool foldCase) : bytes(text), anyCase(foldCase) {
    if (anyCase)
        for (char& c : bytes) c = char(lowerCase(static_cast<unsigned char>(c)));
    if (bytes.empty()) return;
    const auto first = static_cast<unsigned char>(bytes.front());
    const auto last = static_cast<unsigned char>(bytes.back());
    firstBytes[0] = firstBytes[1] = first;
    lastBytes[0] = lastBytes[1] = last;
    if (anyCase) {
        firstBytes[1] = otherCase(first);
        lastBytes[1] = otherCase(last);
    }
}

bool BytePattern::matchesAt(const char* at) const {
    if (!anyCase) return std::memcmp(at, bytes.data(), bytes.size()) == 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (lowerCase(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(bytes[i]))
            return false;
    return true;
}

#if defined(__SSE2__)
unsigned BytePattern::candidates(const char* at) const {
    const auto equal = [](__m128i text, unsigned char a, unsigned char b) {
        return _mm_or_si128(_mm_cmpeq_epi8(text, _mm_set1_epi8(char(a))),
                            _mm_cmpeq_epi8(text, _mm_set1_epi8(char(b))));
    };
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + bytes.size() - 1));
    return unsigned(_mm_movemask_epi8(_mm_and_si128(equal(starts, firstBytes[0], firstBytes[1]),
                                                    equal(ends, lastBytes[0], lastBytes[1]))));
}
#else
unsigned BytePattern::candidates(const char*) const {
    return (1U << lanes) - 1;  // every start is compared whole
}
#endif

std::size_t BytePattern::firstIn(std::string_view text, std::size_t from) const {
    const std::size_t size = bytes.size();
    if (size == 0 || from >= text.size() || text.size() - from < size) return none;
    const std::size_t lastStart = text.size() - size;
    std::size_t at = from;
    for (; at + lanes - 1 <= lastStart; at += lanes) {
        for (unsigned bits = candidates(text.data() + at); bits != 0; bits &= bits - 1) {
            const std::size_t start = at + std::size_t(__builtin_ctz(bits));
            if (matchesAt(text.data() + start)) return start;
        }
    }
    for (; at <= lastStart; ++at)
        if (matchesAt(text.data() + at)) return at;
    return none;
}

std::size_t BytePattern::lastIn(std::string_view text, std::size_t before) const {
    const std::size_t size = bytes.size();
    if (size == 0 || before == 0 || text.size() < size) return none;
    std::size_t end = std::min(before - 1, text.size() - size) + 1;  // starts below this
    for (; end >= lanes; end -= lanes) {
        const std::size_t at = end - lanes;
        for (unsigned bits = candidates(text.data() + at); bits != 0;) {
            const int bit = 31 - __builtin_clz(bits);
            if (matchesAt(text.data() + at + std::size_t(bit))) return at + std::size_t(bit);
            bits &= ~(1U << bit);
        }
    }
    while (end > 0)
        if (matchesAt(text.data() + --end)) return end;
    return none;
}

}  // namespace recpad
