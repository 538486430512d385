// Finding a text inside a run of bytes, fast: the inner scan of a find over a whole file, which
// must keep up with reading the file from the page cache.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace recpad {

class BytePattern {
  public:
    // With foldCase, letters match in either case, as the code page's caseFold table has them.
    BytePattern(std::string_view text, bool foldCase, int codePage = 0);

    static constexpr std::size_t none = std::string_view::npos;
    std::size_t size() const { return bytes.size(); }
    // The offset of the first match in `text` that starts at `from` or later.
    std::size_t firstIn(std::string_view text, std::size_t from = 0) const;
    // The offset of the last match in `text` that starts before `before`.
    std::size_t lastIn(std::string_view text, std::size_t before) const;

  private:
    std::string bytes;     // in lower case with anyCase
    std::string reversed;  // the same, last byte first
    bool anyCase;
    const unsigned char* fold;      // the page's caseFold table
    unsigned char firstBytes[2]{};  // the first byte in either case (twice when it has one)
    unsigned char lastBytes[2]{};   // the same for the last byte

    bool matchesAt(const char* at) const;
    unsigned candidates(const char* at) const;  // a bit per start of 16 that may match
    // Whether the starts that passed the filter cost more than scanning `scanned` bytes should.
    bool tooManyTried(std::size_t tried, std::size_t scanned) const;
    // As firstIn and lastIn, in linear time whatever the bytes, at a few hundred MB/s.
    std::size_t steadyFirst(std::string_view text, std::size_t from) const;
    std::size_t steadyLast(std::string_view text, std::size_t before) const;
};

}  // namespace recpad
