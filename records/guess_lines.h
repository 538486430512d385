// The answer to ? at the record-length prompt, which `recpad --guess FILE` prints as well: the
// likeliest record lengths, best first, each with how sure the guess is and the file's first
// records as the window would show them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/length_guess.h"

namespace recpad {

inline constexpr int lengthsListed = 3;
inline constexpr int recordsPreviewed = 3;
inline constexpr std::size_t previewColumns = 80;  // a record's first bytes, a screen row's worth

struct GuessLine {
    std::string text;     // CP437 text; for a record, its first bytes as they stand in the file
    bool record = false;  // drawn as a window row draws a record, cut to the screen's width
};

// The list for the file's sample: a heading, then per length a line and its first records;
// PAST EOF in the bytes that show it in the code page. A sample of no bytes (a missing or
// empty file) gives "No such file.".
std::vector<GuessLine> likelyLengthLines(const LengthSample& sample, int codePage = 0);

}  // namespace recpad
