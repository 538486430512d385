// The copy works on the source's read-ahead block as a whole and in place: the kept records
// move down over the left-out ones, and the block is written in as few pieces as the pattern
// allows, so that memory and system calls stay bounded whatever records are left out.
#include "files/record_copy.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace recpad {

namespace {

// Above this, a record is tested by its first byte and, when that matches, by memcmp: a
// branch per record is then cheap beside its bytes. Shorter ones are read as a few words, and
// kept or left out without a branch on their bytes.
constexpr std::size_t longRecord = 64;
// A run of kept records this long is written straight from where it lies, as a piece of its
// own, rather than moved down: moving costs more than the kernel's taking one piece more.
// Shorter runs are moved, since each piece costs the kernel more than moving a few KiB: with
// runs of 512 bytes and more written where they lay, a transfer of 1 GiB with one record of 100
// bytes in twenty left out spent about a fifth more time in the kernel. It bounds the pieces of
// a 512 KiB block to 9.
constexpr std::size_t longRun = std::size_t{64} * 1024;

struct Packing {
    std::size_t length;                     // of a record
    const char* marker;                     // `length` bytes of the marker
    uint64_t markerWord;                    // the marker byte eight times over
    char* out;                              // where the next kept byte goes
    char* pieceStart;                       // the piece being packed is [pieceStart, out)
    std::vector<std::string_view>& pieces;  // those before it
};

void endPiece(Packing& p) {
    if (p.out > p.pieceStart)
        p.pieces.emplace_back(p.pieceStart, std::size_t(p.out - p.pieceStart));
}

// --- Short records: words at a time, no branch on the data ------------------------------

template <typename Word>
Word loadWord(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

template <typename Word>
void storeWord(char* at, Word word) {
    std::memcpy(at, &word, sizeof word);
}

// A record of `length` bytes as `Words` words, the last one ending at the record's end (so
// it may overlap the one before). Every word is loaded before any is stored, and the stores
// stay below the record's end, so packing in place never overwrites a record not yet read.
template <typename Word, int Words>
struct ShortRecord {
    Word words[Words];
    Word differs = 0;  // non-zero when some byte is not the marker's

    ShortRecord(const char* at, std::size_t length, Word marker) {
        for (int k = 0; k < Words; ++k) {
            words[k] = loadWord<Word>(at + offset(k, length));
            differs = Word(differs | (words[k] ^ marker));
        }
    }
    void storeAt(char* at, std::size_t length) const {
        for (int k = 0; k < Words; ++k) storeWord(at + offset(k, length), words[k]);
    }
    static std::size_t offset(int k, std::size_t length) {
        return k == Words - 1 ? length - sizeof(Word) : std::size_t(k) * sizeof(Word);
    }
};

template <typename Word, int Words>
void packShort(Packing& p, char* at, std::size_t count) {
    using Record = ShortRecord<Word, Words>;
    const std::size_t length = p.length;
    const auto marker = Word(p.markerWord);
    std::size_t r = 0;
    // Up to the first record left out, nothing moves.
    for (; r < count && Record(at, length, marker).differs != 0; ++r) at += length;
    char* out = at;
    for (; r < count; ++r, at += length) {
        const Record record(at, length, marker);
        record.storeAt(out, length);
        out += length & -std::size_t(record.differs != 0);
    }
    p.out = out;
}

// Single bytes, one store a byte: what is left after the wide form below.
char* packByBytes(const char* at, const char* end, char* out, char marker) {
    for (; at < end; ++at) {
        *out = *at;
        out += *at != marker;
    }
    return out;
}

#if defined(__x86_64__)
// Sixteen bytes at a time where the processor can shuffle bytes: each half keeps its bytes
// that are not the marker, moved together by a shuffle from a table of the 256 patterns, and
// stored as eight bytes. Both stores end within the sixteen bytes already loaded.
struct ByteShuffles {
    alignas(16) unsigned char order[256][16];
    constexpr ByteShuffles() : order{} {
        for (int kept = 0; kept < 256; ++kept) {
            int to = 0;
            for (int from = 0; from < 8; ++from)
                if ((kept >> from) & 1) order[kept][to++] = static_cast<unsigned char>(from);
            for (; to < 16; ++to) order[kept][to] = 0x80;  // a zero byte
        }
    }
};
constexpr ByteShuffles byteShuffles;

__attribute__((target("ssse3,popcnt"))) char* packBytesWide(const char* at, const char* end,
                                                            char* out, char marker) {
    const __m128i markers = _mm_set1_epi8(marker);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto kept = unsigned(~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, markers)));
        for (unsigned half = 0; half < 2; ++half) {
            const unsigned pattern = (kept >> (8 * half)) & 0xFF;
            const __m128i from = half == 0 ? bytes : _mm_srli_si128(bytes, 8);
            const auto* order = reinterpret_cast<const __m128i*>(byteShuffles.order[pattern]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(from, *order));
            out += __builtin_popcount(pattern);
        }
    }
    return packByBytes(at, end, out, marker);
}

bool canShuffleBytes() {
    static const bool can =
        (__builtin_cpu_init(), __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt"));
    return can;
}
#endif

// Single bytes: the first marker found at library speed, nothing moved before it.
void packBytes(Packing& p, char* at, std::size_t count) {
    const char marker = p.marker[0];
    char* end = at + count;
    auto* first = static_cast<char*>(std::memchr(at, marker, count));
    char* out = first == nullptr ? end : first;
#if defined(__x86_64__)
    if (canShuffleBytes()) {
        p.out = packBytesWide(out, end, out, marker);
        return;
    }
#endif
    p.out = packByBytes(out, end, out, marker);
}

using Packer = void (*)(Packing&, char*, std::size_t);

// Words of 1, 2, 4 or 8 bytes, as few as cover the record.
Packer shortPacker(std::size_t length) {
    static constexpr Packer eights[] = {packShort<uint64_t, 1>, packShort<uint64_t, 2>,
                                        packShort<uint64_t, 3>, packShort<uint64_t, 4>,
                                        packShort<uint64_t, 5>, packShort<uint64_t, 6>,
                                        packShort<uint64_t, 7>, packShort<uint64_t, 8>};
    static_assert(std::size(eights) * 8 == longRecord);
    if (length == 1) return packBytes;
    if (length == 2) return packShort<uint16_t, 1>;
    if (length < 4) return packShort<uint16_t, 2>;
    if (length == 4) return packShort<uint32_t, 1>;
    if (length < 8) return packShort<uint32_t, 2>;
    return eights[(length + 7) / 8 - 1];
}

// --- Long records: a branch per record, runs moved or written where they lie ------------

void keepRun(Packing& p, char* from, char* to) {
    const auto size = std::size_t(to - from);
    if (p.out == from) {  // nothing left out since the piece began
        p.out = to;
        return;
    }
    if (size >= longRun) {
        endPiece(p);
        p.pieceStart = from;
        p.out = to;
        return;
    }
    std::memmove(p.out, from, size);
    p.out += size;
}

void packLong(Packing& p, char* at, std::size_t count) {
    const std::size_t length = p.length;
    char* run = at;
    for (char* end = at + count * length; at < end; at += length) {
        // Most records differ from the marker in their first byte.
        if (at[0] == p.marker[0] && std::memcmp(at, p.marker, length) == 0) {
            keepRun(p, run, at);
            run = at + length;
        }
    }
    keepRun(p, run, at);
}

}  // namespace

CopyProgress copyKeptRecords(RecordFile& source, RecordFile& target, int32_t count,
                             unsigned char marker, CopyStep step, void* context) {
    const auto length = std::size_t(source.recordLength());
    const std::string markerBytes(length, char(marker));
    const Packer pack = length > longRecord ? packLong : shortPacker(length);
    std::vector<std::string_view> pieces;
    CopyProgress done;
    // Counted in 64 bits so that a last record number of 2147483647 ends the loop.
    while (done.read < count) {
        const std::span<char> block =
            source.takeRecords(int32_t(done.read + 1), int32_t(count - done.read));
        pieces.clear();
        Packing p{length,       markerBytes.data(), marker * 0x0101010101010101u,
                  block.data(), block.data(),       pieces};
        pack(p, block.data(), block.size() / length);
        endPiece(p);
        std::size_t kept = 0;
        for (std::string_view piece : pieces) kept += piece.size();
        const CopyProgress reached{done.read + int64_t(block.size() / length),
                                   done.written + int64_t(kept / length)};
        if (!step(context, reached)) break;
        target.writeRecords(int32_t(done.written + 1), pieces);
        done = reached;
    }
    return done;
}

}  // namespace recpad
