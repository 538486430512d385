// Sixteen starts at a time: a start may match only where both the pattern's first and its last
// byte stand in place, which one compare of each kind tells for all sixteen. On most text that
// rules out nearly every start, so whole comparisons are rare and the scan runs at the speed of
// reading memory, in either case at no extra cost and backwards as fast as forwards. Where
// nearly every start passes (a run of one byte, a pattern of that byte with another inside it),
// the rest goes to memmem's two-way search, which stays linear whatever the bytes.
#include "text/byte_search.h"

#include <algorithm>
#include <cstring>

#include "text/case_fold.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace recpad {

namespace {

constexpr std::size_t lanes = 16;
constexpr std::size_t chunk = std::size_t{64} << 10;  // folded or turned round at a time

std::size_t memmemAt(const char* text, std::size_t size, std::string_view pattern) {
    const void* hit = ::memmem(text, size, pattern.data(), pattern.size());
    return hit == nullptr ? std::string_view::npos
                          : std::size_t(static_cast<const char*>(hit) - text);
}

unsigned char otherCase(const CaseFold& fold, unsigned char byte) {
    for (int other = 0; other < 256; ++other)
        if (other != byte && fold[std::size_t(other)] == byte) return (unsigned char)other;
    return byte;
}

}  // namespace

BytePattern::BytePattern(std::string_view text, bool foldCase, int codePage)
    : bytes(text), anyCase(foldCase), fold(caseFold(codePage).data()) {
    if (anyCase)
        for (char& c : bytes) c = char(fold[static_cast<unsigned char>(c)]);
    reversed.assign(bytes.rbegin(), bytes.rend());
    if (bytes.empty()) return;
    const auto first = static_cast<unsigned char>(bytes.front());
    const auto last = static_cast<unsigned char>(bytes.back());
    firstBytes[0] = firstBytes[1] = first;
    lastBytes[0] = lastBytes[1] = last;
    if (anyCase) {
        firstBytes[1] = otherCase(caseFold(codePage), first);
        lastBytes[1] = otherCase(caseFold(codePage), last);
    }
}

bool BytePattern::matchesAt(const char* at) const {
    if (!anyCase) return std::memcmp(at, bytes.data(), bytes.size()) == 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (fold[static_cast<unsigned char>(at[i])] != static_cast<unsigned char>(bytes[i]))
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

// A whole comparison costs up to the pattern's length; four times the bytes scanned, and a
// start-up allowance, is far beyond what text gives and still keeps the scan linear.
bool BytePattern::tooManyTried(std::size_t tried, std::size_t scanned) const {
    return tried * bytes.size() > 4 * scanned + chunk;
}

std::size_t BytePattern::firstIn(std::string_view text, std::size_t from) const {
    const std::size_t size = bytes.size();
    if (size == 0 || from >= text.size() || text.size() - from < size) return none;
    const std::size_t lastStart = text.size() - size;
    std::size_t at = from, tried = 0;
    for (; at + lanes - 1 <= lastStart; at += lanes) {
        unsigned bits = candidates(text.data() + at);
        if (bits == 0) continue;  // nearly always: the loop's speed is this line's
        if (tooManyTried(tried, at - from)) return steadyFirst(text, at);
        for (; bits != 0; bits &= bits - 1, ++tried) {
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
    const std::size_t stop = std::min(before - 1, text.size() - size) + 1;  // starts below this
    std::size_t end = stop, tried = 0;
    for (; end >= lanes; end -= lanes) {
        const std::size_t at = end - lanes;
        unsigned bits = candidates(text.data() + at);
        if (bits == 0) continue;
        if (tooManyTried(tried, stop - end)) return steadyLast(text, end);
        for (; bits != 0; ++tried) {
            const int bit = 31 - __builtin_clz(bits);
            if (matchesAt(text.data() + at + std::size_t(bit))) return at + std::size_t(bit);
            bits &= ~(1U << bit);
        }
    }
    while (end > 0)
        if (matchesAt(text.data() + --end)) return end;
    return none;
}

// Chunks of the text, each overlapping the next by the pattern's length less one byte so that
// no start is missed; folded into lower case where letters match in either case.
std::size_t BytePattern::steadyFirst(std::string_view text, std::size_t from) const {
    const std::size_t size = bytes.size();
    if (!anyCase) {
        const std::size_t hit = memmemAt(text.data() + from, text.size() - from, bytes);
        return hit == none ? none : from + hit;
    }
    std::string folded(chunk + size, '\0');
    for (std::size_t start = from; start + size <= text.size(); start += chunk) {
        const std::size_t length = std::min(chunk + size - 1, text.size() - start);
        for (std::size_t i = 0; i < length; ++i)
            folded[i] = char(fold[static_cast<unsigned char>(text[start + i])]);
        const std::size_t hit = memmemAt(folded.data(), length, bytes);
        if (hit != none) return start + hit;
    }
    return none;
}

// The same from the end, each chunk turned round: a match found at k in a turned chunk that
// ends at `end` starts at end - k - size, and the first found is the last in the text.
std::size_t BytePattern::steadyLast(std::string_view text, std::size_t before) const {
    const std::size_t size = bytes.size();
    std::string turned(chunk + size, '\0');
    for (std::size_t end = before + size - 1;; end -= chunk) {
        const std::size_t length = std::min(chunk + size - 1, end);
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text[end - 1 - i]);
            turned[i] = char(anyCase ? fold[c] : c);
        }
        const std::size_t hit = memmemAt(turned.data(), length, reversed);
        if (hit != none) return end - hit - size;
        if (length == end || end - chunk < size) return none;
    }
}

}  // namespace recpad
