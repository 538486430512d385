// Sixty-four starts at a time: a start may match only where two of the pattern's bytes (the
// first and the last, or the ones with the fewest bytes of their form) stand in place, which a
// few vector compares tell for all of them. On most text that rules out nearly every start, so
// whole comparisons are rare and the scan runs at the speed of reading memory, backwards as
// fast as forwards. In any case a letter whose two forms differ in bit 5 alone (A-Z) costs
// nothing more: the byte is or-ed with that bit before the compare; any other form is a few
// compares more, and a fold with forms of many bytes is tested by a table. Where nearly every
// start passes (a run of one byte, a pattern of that byte with another inside it), the rest
// goes to memmem's two-way search, which stays linear whatever the bytes.
#include "text/byte_search.h"

#include <algorithm>
#include <cstring>

#include "text/glyphs.h"

#if defined(__x86_64__) && defined(__SSE2__) && defined(__GNUC__)
#define RECPAD_X86_SCAN 1
#include <immintrin.h>
#endif

namespace recpad {

namespace {

using Probes = std::array<BytePattern::Probe, 2>;
constexpr std::size_t block = 64;                     // starts looked at together
constexpr std::size_t chunk = std::size_t{64} << 10;  // folded or turned round at a time
constexpr int mostValues = 4;                         // compares per probe in the vector paths

unsigned char byteAt(const char* at) {
    return static_cast<unsigned char>(*at);
}

bool passes(const Probes& p, const char* start) {
    return p[0].takes[byteAt(start + p[0].offset)] && p[1].takes[byteAt(start + p[1].offset)];
}

// The kernels: from the block of starts at `at`, `blocks` blocks onwards (or backwards, each
// 64 below the last), the index of the first block where a start passes, with a bit for each
// passing start; `blocks` when none does.
template <bool back>
std::size_t plainScan(const Probes& p, const char* at, std::size_t blocks, std::uint64_t& bits) {
    for (std::size_t b = 0; b < blocks; ++b) {
        const char* starts = back ? at - b * block : at + b * block;
        std::uint64_t found = 0;
        for (std::size_t i = 0; i < block; ++i) found |= std::uint64_t{passes(p, starts + i)} << i;
        if (found != 0) {
            bits = found;
            return b;
        }
    }
    return blocks;
}

#if RECPAD_X86_SCAN

template <int values>
inline __m128i sse2Takes(__m128i bytes, __m128i orMask, const __m128i* forms) {
    bytes = _mm_or_si128(bytes, orMask);
    __m128i hit = _mm_cmpeq_epi8(bytes, forms[0]);
    for (int k = 1; k < values; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, forms[k]));
    return hit;
}

template <int values, bool two, bool back>
std::size_t sse2Scan(const Probes& p, const char* at, std::size_t blocks, std::uint64_t& bits) {
    __m128i forms[2][values], orMask[2];
    for (std::size_t e = 0; e < 2; ++e) {
        orMask[e] = _mm_set1_epi8(char(p[e].orMask));
        for (int k = 0; k < values; ++k) forms[e][k] = _mm_set1_epi8(char(p[e].values[k]));
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        const char* starts = back ? at - b * block : at + b * block;
        __m128i hit[4];
        for (std::size_t q = 0; q < 4; ++q) {
            const auto* first = reinterpret_cast<const __m128i*>(starts + p[0].offset + 16 * q);
            hit[q] = sse2Takes<values>(_mm_loadu_si128(first), orMask[0], forms[0]);
            if constexpr (two) {
                const auto* second =
                    reinterpret_cast<const __m128i*>(starts + p[1].offset + 16 * q);
                hit[q] = _mm_and_si128(
                    hit[q], sse2Takes<values>(_mm_loadu_si128(second), orMask[1], forms[1]));
            }
        }
        const __m128i any =
            _mm_or_si128(_mm_or_si128(hit[0], hit[1]), _mm_or_si128(hit[2], hit[3]));
        if (_mm_movemask_epi8(any) == 0) continue;
        bits = 0;
        for (std::size_t q = 0; q < 4; ++q)
            bits |= std::uint64_t(unsigned(_mm_movemask_epi8(hit[q]))) << (16 * q);
        return b;
    }
    return blocks;
}

template <int values>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2Takes(__m256i bytes, __m256i orMask,
                                                                     const __m256i* forms) {
    bytes = _mm256_or_si256(bytes, orMask);
    __m256i hit = _mm256_cmpeq_epi8(bytes, forms[0]);
    for (int k = 1; k < values; ++k) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(bytes, forms[k]));
    return hit;
}

template <int values, bool two, bool back>
[[gnu::target("avx2")]] std::size_t avx2Scan(const Probes& p, const char* at, std::size_t blocks,
                                             std::uint64_t& bits) {
    __m256i forms[2][values], orMask[2];
    for (std::size_t e = 0; e < 2; ++e) {
        orMask[e] = _mm256_set1_epi8(char(p[e].orMask));
        for (int k = 0; k < values; ++k) forms[e][k] = _mm256_set1_epi8(char(p[e].values[k]));
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        const char* starts = back ? at - b * block : at + b * block;
        __m256i hit[2];
        for (std::size_t h = 0; h < 2; ++h) {
            const auto* first = reinterpret_cast<const __m256i*>(starts + p[0].offset + 32 * h);
            hit[h] = avx2Takes<values>(_mm256_loadu_si256(first), orMask[0], forms[0]);
            if constexpr (two) {
                const auto* second =
                    reinterpret_cast<const __m256i*>(starts + p[1].offset + 32 * h);
                hit[h] = _mm256_and_si256(
                    hit[h], avx2Takes<values>(_mm256_loadu_si256(second), orMask[1], forms[1]));
            }
        }
        const __m256i any = _mm256_or_si256(hit[0], hit[1]);
        if (_mm256_testz_si256(any, any) != 0) continue;
        bits = std::uint64_t(unsigned(_mm256_movemask_epi8(hit[0]))) |
               std::uint64_t(unsigned(_mm256_movemask_epi8(hit[1]))) << 32;
        return b;
    }
    return blocks;
}

template <int values, bool two, bool back>
BytePattern::BlockScan vectorScan(ScanPath path) {
    return path == ScanPath::avx2 ? avx2Scan<values, two, back> : sse2Scan<values, two, back>;
}

#endif

template <bool back>
BytePattern::BlockScan kernel(ScanPath path, const Probes& p) {
#if RECPAD_X86_SCAN
    const int values = std::max(p[0].count, p[1].count);
    const bool two = p[0].offset != p[1].offset;
    if (path != ScanPath::plain && values <= mostValues) {
        if (values == 1)
            return two ? vectorScan<1, true, back>(path) : vectorScan<1, false, back>(path);
        if (values == 2)
            return two ? vectorScan<2, true, back>(path) : vectorScan<2, false, back>(path);
        return two ? vectorScan<4, true, back>(path) : vectorScan<4, false, back>(path);
    }
#else
    (void)path;
    (void)p;
#endif
    return plainScan<back>;
}

// The bytes whose form is `form`. Where each of them comes with its twin in bit 5, one
// compare after or-ing that bit in takes both. Made for every find, so its loops are ones the
// compiler turns into vector instructions, and the values are looked for eight bytes at a time.
BytePattern::Probe probeFor(const CaseFold& forms, unsigned char form, std::size_t offset) {
    BytePattern::Probe probe;
    probe.offset = offset;
    for (std::size_t b = 0; b < 256; ++b) probe.takes[b] = forms[b] == form;
    unsigned char unpaired = 0;  // twins are 32 apart within each 64 bytes
    for (std::size_t low = 0; low < 256; low += 64)
        for (std::size_t b = low; b < low + 32; ++b)
            unpaired |= static_cast<unsigned char>(probe.takes[b] != probe.takes[b + 32]);
    const bool paired = unpaired == 0;
    probe.orMask = paired ? 0x20 : 0;
    int count = 0;
    for (std::size_t eight = 0; eight < 256; eight += 8) {
        std::uint64_t any = 0;
        std::memcpy(&any, &probe.takes[eight], sizeof any);
        for (std::size_t b = eight; any != 0 && b < eight + 8; ++b) {
            if (!probe.takes[b] || (paired && (b & 0x20) == 0)) continue;
            if (count < mostValues) probe.values[std::size_t(count)] = (unsigned char)b;
            ++count;
        }
    }
    probe.count = count;
    for (int k = std::min(count, mostValues); k < mostValues; ++k)
        probe.values[std::size_t(k)] = probe.values[0];
    return probe;
}

// The probe with the fewest compares in [from, to), the one nearest `toward` among equals.
BytePattern::Probe bestProbe(const CaseFold& forms, std::string_view bytes, std::size_t from,
                             std::size_t to, bool toward) {
    BytePattern::Probe best =
        probeFor(forms, (unsigned char)bytes[toward ? to - 1 : from], toward ? to - 1 : from);
    for (std::size_t i = from; i < to && best.count > 1; ++i) {
        const std::size_t at = toward ? to - 1 - i + from : i;
        BytePattern::Probe probe = probeFor(forms, (unsigned char)bytes[at], at);
        if (probe.count < best.count) best = probe;
    }
    return best;
}

CaseFold sameBytes() {
    CaseFold forms{};
    for (std::size_t b = 0; b < 256; ++b) forms[b] = (unsigned char)b;
    return forms;
}

CaseFold glyphCases() {
    CaseFold forms{};
    for (std::size_t b = 0; b < 256; ++b) forms[b] = lowerCase((unsigned char)b);
    return forms;
}

std::size_t memmemAt(const char* text, std::size_t size, std::string_view pattern) {
    const void* hit = ::memmem(text, size, pattern.data(), pattern.size());
    return hit == nullptr ? std::string_view::npos
                          : std::size_t(static_cast<const char*>(hit) - text);
}

}  // namespace

ScanPath widestScanPath() {
#if RECPAD_X86_SCAN
    static const ScanPath widest = __builtin_cpu_supports("avx2") ? ScanPath::avx2 : ScanPath::sse2;
    return widest;
#else
    return ScanPath::plain;
#endif
}

std::vector<ScanPath> scanPathsHere() {
    std::vector<ScanPath> paths{ScanPath::plain};
    for (const ScanPath path : {ScanPath::sse2, ScanPath::avx2})
        if (path <= widestScanPath()) paths.push_back(path);
    return paths;
}

BytePattern::BytePattern(std::string_view text, bool foldCase)
    : BytePattern(text, foldCase ? &glyphCaseForms() : nullptr) {}

BytePattern::BytePattern(std::string_view text, const CaseFold* fold, ScanPath wanted)
    : bytes(text), forms(fold != nullptr ? *fold : sameBytes()), folded(fold != nullptr) {
    for (char& c : bytes) c = char(forms[static_cast<unsigned char>(c)]);
    reversed.assign(bytes.rbegin(), bytes.rend());
    path = std::min(wanted, widestScanPath());
    if (bytes.empty()) return;
    const std::size_t half = std::max<std::size_t>(bytes.size() / 2, 1);
    probes[0] = bestProbe(forms, bytes, 0, half, false);
    probes[1] = bytes.size() == 1 ? probes[0] : bestProbe(forms, bytes, half, bytes.size(), true);
    forward = kernel<false>(path, probes);
    backward = kernel<true>(path, probes);
}

const CaseFold& BytePattern::glyphCaseForms() {
    static const CaseFold forms = glyphCases();
    return forms;
}

bool BytePattern::matchesAt(const char* at) const {
    if (!folded) return std::memcmp(at, bytes.data(), bytes.size()) == 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (forms[byteAt(at + i)] != static_cast<unsigned char>(bytes[i])) return false;
    return true;
}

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
    // A block's reads end at its last start's last byte, so whole blocks of starts stay inside.
    for (std::size_t blocks = (lastStart + 1 - from) / block; blocks > 0; at += block, --blocks) {
        std::uint64_t bits = 0;
        const std::size_t passed = forward(probes, text.data() + at, blocks, bits);
        at += passed * block;
        blocks -= passed;
        if (blocks == 0)
            break;  // nearly always the scan's way out: the loop's speed is the kernel's
        if (tooManyTried(tried, at - from)) return steadyFirst(text, at);
        for (; bits != 0; bits &= bits - 1, ++tried) {
            const std::size_t start = at + std::size_t(__builtin_ctzll(bits));
            if (matchesAt(text.data() + start)) return start;
        }
    }
    return tailFirst(text, at, lastStart);
}

// The starts after the last whole block: fewer than a block's, as in each short row of the page
// a find looks at first. A probe of one byte with no twin goes from one of its bytes to the next
// by memchr, which is a vector loop too.
std::size_t BytePattern::tailFirst(std::string_view text, std::size_t at,
                                   std::size_t lastStart) const {
    const Probe& lead = probes[0];
    const bool oneByte = lead.count == 1 && lead.orMask == 0;
    for (; at <= lastStart; ++at) {
        if (oneByte) {
            const char* from = text.data() + at + lead.offset;
            const void* found = std::memchr(from, lead.values[0], lastStart - at + 1);
            if (found == nullptr) return none;
            at += std::size_t(static_cast<const char*>(found) - from);
        }
        if (passes(probes, text.data() + at) && matchesAt(text.data() + at)) return at;
    }
    return none;
}

std::size_t BytePattern::lastIn(std::string_view text, std::size_t before) const {
    const std::size_t size = bytes.size();
    if (size == 0 || before == 0 || text.size() < size) return none;
    const std::size_t stop = std::min(before - 1, text.size() - size) + 1;  // starts below this
    std::size_t end = stop, tried = 0;
    for (std::size_t blocks = stop / block; blocks > 0; end -= block, --blocks) {
        std::uint64_t bits = 0;
        const std::size_t passed = backward(probes, text.data() + end - block, blocks, bits);
        end -= passed * block;
        blocks -= passed;
        if (blocks == 0) break;
        if (tooManyTried(tried, stop - end)) return steadyLast(text, end);
        for (; bits != 0; ++tried) {
            const int bit = 63 - __builtin_clzll(bits);
            const std::size_t start = end - block + std::size_t(bit);
            if (matchesAt(text.data() + start)) return start;
            bits &= ~(std::uint64_t{1} << bit);
        }
    }
    while (end > 0) {
        --end;
        if (passes(probes, text.data() + end) && matchesAt(text.data() + end)) return end;
    }
    return none;
}

// Chunks of the text, each overlapping the next by the pattern's length less one byte so that
// no start is missed; each byte in its form where there is a fold.
std::size_t BytePattern::steadyFirst(std::string_view text, std::size_t from) const {
    const std::size_t size = bytes.size();
    if (!folded) {
        const std::size_t hit = memmemAt(text.data() + from, text.size() - from, bytes);
        return hit == none ? none : from + hit;
    }
    std::string formed(chunk + size, '\0');
    for (std::size_t start = from; start + size <= text.size(); start += chunk) {
        const std::size_t length = std::min(chunk + size - 1, text.size() - start);
        for (std::size_t i = 0; i < length; ++i) formed[i] = char(forms[byteAt(&text[start + i])]);
        const std::size_t hit = memmemAt(formed.data(), length, bytes);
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
        for (std::size_t i = 0; i < length; ++i)
            turned[i] = char(forms[byteAt(&text[end - 1 - i])]);
        const std::size_t hit = memmemAt(turned.data(), length, reversed);
        if (hit != none) return end - hit - size;
        if (length == end || end - chunk < size) return none;
    }
}

}  // namespace recpad
