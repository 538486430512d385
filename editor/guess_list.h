// The answer to ? at the record-length prompt, which `recpad --guess FILE` prints as well: the
// likeliest record lengths, best first, each with how sure the guess is and the file's first
// records as the window would show them.
#pragma once

#include <string>
#include <vector>

#include "editor/editor.h"
#include "files/file_sample.h"

namespace recpad {

inline constexpr int lengthsListed = 3;
inline constexpr int recordsPreviewed = 3;

struct GuessLine {
    std::string text;     // CP437 text; for a record, its first bytes as they stand in the file
    bool record = false;  // drawn as a window row draws a record, cut to the screen's width
};

// The list for the file's sample: a heading, then per length a line and its first records;
// PAST EOF in the bytes that show it in the code page.
std::vector<GuessLine> likelyLengthLines(const FileSample& sample, int codePage = 0);

// Reads the file of the dialogue and prints the list into the dialogue's region, where it
// scrolls as the candidate lists of C do.
void listLikelyLengths(Editor& ed);

}  // namespace recpad
