#include "editor/guess_list.h"

#include <algorithm>
#include <cstdint>

#include "editor/page_buffer.h"
#include "editor/window.h"
#include "records/length_guess.h"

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
std::string previewOf(const FileSample& sample, int32_t length, int n, int codePage) {
    const int64_t end = int64_t(n) * length;
    const std::string record =
        end <= sample.length && end <= int64_t(sample.head.size())
            ? sample.head.substr(std::size_t(end - length), std::size_t(length))
            : pastEndText(length, codePage);
    return record.substr(0, std::size_t(screenColumns));
}

}  // namespace

std::vector<GuessLine> likelyLengthLines(const FileSample& sample, int codePage) {
    if (!sample.exists || sample.length == 0) return {{"No such file.", false}};
    const std::vector<LengthCandidate> ranked =
        rankRecordLengths({sample.head, sample.tail, sample.length});
    std::vector<GuessLine> lines{{"Likely record lengths, best first:", false}};
    const std::size_t listed = std::min(ranked.size(), std::size_t(lengthsListed));
    for (std::size_t i = 0; i < listed; ++i) {
        lines.push_back({lengthLine(ranked[i], sample.length), false});
        for (int n = 1; n <= recordsPreviewed; ++n)
            lines.push_back({previewOf(sample, ranked[i].length, n, codePage), true});
    }
    return lines;
}

void listLikelyLengths(Editor& ed) {
    const FileSample sample = readFileSample(ed.state.fileName, guessHeadBytes, guessTailBytes);
    Console& console = ed.console;
    for (const GuessLine& line : likelyLengthLines(sample, ed.codePage)) {
        if (line.record)
            printRecordBytes(ed, line.text);
        else
            console.printText(line.text);
        console.newLine();
    }
}

}  // namespace recpad
