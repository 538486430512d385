// Finding a text inside a run of bytes, fast: the inner scan of a find over a whole file, which
// must keep up with reading the file from the page cache.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/case_fold.h"

namespace recpad {

// The instructions the scan runs on. One binary serves every x86-64: the widest set the
// processor has is taken when a pattern is made.
enum class ScanPath { plain, sse2, avx2 };
ScanPath widestScanPath();
std::vector<ScanPath> scanPathsHere();  // every path this processor runs, plain first

class BytePattern {
  public:
    // With foldCase, letters match in either case (lowerCase of the glyph table).
    BytePattern(std::string_view text, bool foldCase);
    // With a fold, bytes match where it gives them the same form; without, where they are equal.
    BytePattern(std::string_view text, const CaseFold* fold, ScanPath wanted = widestScanPath());

    static constexpr std::size_t none = std::string_view::npos;
    std::size_t size() const { return bytes.size(); }
    // The offset of the first match in `text` that starts at `from` or later.
    std::size_t firstIn(std::string_view text, std::size_t from = 0) const;
    // The offset of the last match in `text` that starts before `before`.
    std::size_t lastIn(std::string_view text, std::size_t before) const;

    // The two bytes of a start that the quick look tests, each against the few bytes of its
    // form: (byte | orMask) equal to one of values[0..count).
    struct Probe {
        std::size_t offset = 0;
        unsigned char orMask = 0;
        int count = 1;
        std::array<unsigned char, 4> values{};  // unused ones repeat the first
        std::array<bool, 256> takes{};          // the same test as a table
    };
    // A kernel of the scan (see byte_search.cpp), for the path and the probes.
    using BlockScan = std::size_t (*)(const std::array<Probe, 2>&, const char* at,
                                      std::size_t blocks, std::uint64_t& bits);

  private:
    std::string bytes;     // each byte in its form
    std::string reversed;  // the same, last byte first
    CaseFold forms{};      // every byte itself when there is no fold
    bool folded = false;
    std::array<Probe, 2> probes;  // the first at or before the second; the same for one byte
    ScanPath path;
    BlockScan forward = nullptr;
    BlockScan backward = nullptr;

    static const CaseFold& glyphCaseForms();

    bool matchesAt(const char* at) const;
    // Whether the starts that passed the filter cost more than scanning `scanned` bytes should.
    bool tooManyTried(std::size_t tried, std::size_t scanned) const;
    // As firstIn and lastIn, in linear time whatever the bytes, at a few hundred MB/s.
    std::size_t steadyFirst(std::string_view text, std::size_t from) const;
    std::size_t tailFirst(std::string_view text, std::size_t at, std::size_t lastStart) const;
    std::size_t steadyLast(std::string_view text, std::size_t before) const;
};

}  // namespace recpad
