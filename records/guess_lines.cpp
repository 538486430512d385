#include "records/guess_lines.h"

#include <algorithm>
#include <cstdint>

#include "records/record_text.h"

namespace recpad {

namespace {

// The number format of the console for a count that may pass the 32-bit range (a huge file
// with a short length): a blank for the sign, the digits, a blank.
std::string countText(int64_t value) {
    std::string text(1, ' ');
    text += std::to_string(value);
    text += ' ';
    return text;
}

std::string lengthLine(const LengthCandidate& c, int64_t fileLength) {
    const int64_t partial = fileLength % c.length;
    std::string line = "Length" + countText(c.length) + "(" + std::to_string(c.percent) +
                       "% sure):" + countText(fileLength / c.length) + "records";
    if (partial > 0) line += "," + countText(partial) + "byte(s) over";
    return line;
}

// Record n as the editor would hold it: its bytes, or PAST EOF where the file has no whole
// record n; cut to what a screen row shows.
std::string previewOf(const LengthSample& sample, int32_t length, int n, int codePage) {
    const int64_t end = int64_t(n) * length;
    const std::string record =
        end <= sample.fileLength && end <= int64_t(sample.head.size())
            ? std::string(sample.head.substr(std::size_t(end - length), std::size_t(length)))
            : pastEndText(length, codePage);
    return record.substr(0, previewColumns);
}

}  // namespace

std::vector<GuessLine> likelyLengthLines(const LengthSample& sample, int codePage) {
    if (sample.fileLength == 0) return {{"No such file.", false}};
    const std::vector<LengthCandidate> ranked = rankRecordLengths(sample);
    std::vector<GuessLine> lines{{"Likely record lengths, best first:", false}};
    const std::size_t listed = std::min(ranked.size(), std::size_t(lengthsListed));
    for (std::size_t i = 0; i < listed; ++i) {
        lines.push_back({lengthLine(ranked[i], sample.fileLength), false});
        for (int n = 1; n <= recordsPreviewed; ++n)
            lines.push_back({previewOf(sample, ranked[i].length, n, codePage), true});
    }
    return lines;
}

}  // namespace recpad
