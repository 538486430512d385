// Which record length a file's bytes suggest. Records of one length repeat their layout, so a
// byte tends to equal the byte one record further on, and each column of the records keeps to
// a few values (digits, blanks, a line end); the lengths are ranked by how well the columns they
// would make describe the bytes, from a block at the file's start, its length and its last
// bytes. Pure: the caller reads the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace recpad {

// How much of the file the guess reads: a few MiB at the start, a little at the end.
inline constexpr std::size_t guessHeadBytes = std::size_t{4} << 20;
inline constexpr std::size_t guessTailBytes = 4096;

struct LengthSample {
    std::string_view head;   // the file's first bytes, up to guessHeadBytes
    std::string_view tail;   // its last bytes, up to guessTailBytes (they may overlap head)
    int64_t fileLength = 0;  // the whole file's
};

struct LengthCandidate {
    int32_t length = 0;  // 1-2048
    double score = 0;    // bits its columns save, and what the file's length and lines add
    int percent = 0;     // how sure the guess is of this length, 0-99
};

// The lengths looked at closely, best first; every length of 1-2048 that divides the file's
// length, less its trailing end-of-file bytes, is among them.
std::vector<LengthCandidate> rankRecordLengths(const LengthSample& sample);

// Bytes of 0x1A at the end of the tail: the end-of-file mark of DOS and CP/M, which pads a
// file to its last sector.
int64_t trailingEndOfFileBytes(std::string_view tail);

}  // namespace recpad
