// The record-length guess on generated files of the kinds recpad is for: text records with and
// without line ends, binary records with counters and packed decimals, EBCDIC records, some
// with a DOS end-of-file byte or a partial record at the end. The ranking of every file is
// printed, so a change to the guess shows what it does to each.
#include "records/length_guess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace recpad {
namespace {

// A small generator of its own, so that the files are the same with every standard library.
struct Rng {
    // Must start nonzero: shifts and exclusive-ors of zero give zero, and the generator would then
    // return 0 for good.
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Drops the low 16 bits of the state and hands out the 32 above them.
        return uint32_t(state >> 16);
    }
    // Gives 0 to n - 1, so n must be positive. The remainder is taken unsigned, which keeps the
    // result from going negative.
    int below(int n) { return int(next() % uint32_t(n)); }
};

// field draws from this table with below(18), so a name added or removed here needs that number
// changed in both places.
const char* const words[] = {"ANNA",   "KOWALSKI", "JOHN",      "CARTER", "MARIA",  "ROSSI",
                             "PIETER", "DE VRIES", "LAURA",     "EVANS",  "HENRIK", "OLSEN",
                             "SOFIA",  "NOWAK",    "LINDQVIST", "BYRNE",  "HUBER",  "MARTIN"};
// Seven entries, matched by below(7) in field. The last has 49 characters, longer than the T35
// field of the log lines, so those records also show a text cut off at the field's end.
const char* const sentences[] = {"PUMP 3 PRESSURE NOMINAL",
                                 "VALVE CLOSED AFTER TEST",
                                 "OPERATOR CHECKED LEVELS",
                                 "NO FAULT FOUND",
                                 "SENSOR RECALIBRATED",
                                 "SHIFT CHANGE",
                                 "TEMPERATURE ABOVE LIMIT, ALARM RAISED AND CLEARED"};

// Pads with blanks or cuts at the right, so the result has exactly the width asked for.
std::string leftJustified(std::string text, int width) {
    text.resize(std::size_t(width), ' ');
    return text;
}

// Text that is too wide loses its front: in an M6 field the amount 29999.99 becomes 999.99, and
// the decimal point stays in its column.
std::string rightJustified(const std::string& text, int width) {
    if (int(text.size()) >= width) return text.substr(text.size() - std::size_t(width));
    return std::string(std::size_t(width) - text.size(), ' ') + text;
}

// Zeros fill up from the left, and a number with too many digits keeps its last ones: 1234 in
// width 6 is 001234, in width 2 it is 34.
std::string digits(uint64_t value, int width) {
    std::string text = std::to_string(value);
    if (int(text.size()) < width) text.insert(0, std::size_t(width) - text.size(), '0');
    return text.substr(text.size() - std::size_t(width));
}

// Lowest byte first: 5000 is 0x1388, so width 4 gives 88 13 00 00. The shift count starts again
// after eight bytes to stay below the 64 bits of the value, so a wider field would repeat the same
// bytes.
std::string littleEndian(uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += char((value >> (8 * (i % 8))) & 0xFF);
    return bytes;
}

// COMP-3: two digits a byte, the sign in the last nibble.
std::string packedDecimal(uint64_t value, int width, bool negative) {
    std::string bytes(std::size_t(width), '\0');
    // Nibbles are numbered from the left: an even number is the high half of its byte, an odd one
    // the low half. Filling runs from the last nibble to the first, so 1234 negative in width 3
    // becomes 01 23 4D.
    int nibble = 2 * width - 1;
    auto put = [&](int at, int v) {
        auto& b = reinterpret_cast<unsigned char&>(bytes[std::size_t(at / 2)]);
        b = static_cast<unsigned char>(at % 2 ? (b & 0xF0) | v : (b & 0x0F) | (v << 4));
    };
    put(nibble--, negative ? 0xD : 0xC);
    // After the sign there is room for 2 * width - 1 digits. Unused places get zeros, because
    // value has become 0 by then, and digits beyond the room are dropped.
    for (; nibble >= 0; --nibble, value /= 10) put(nibble, int(value % 10));
    return bytes;
}

// One field of a layout: a letter for its kind and a width.
//   N counter in digits   A names   T free text   C code letter   D date   M amount   B blanks
//   I binary counter      X random bytes   P packed decimal   Z zeros   F small binary numbers
//   K the record's letter, A to Z in turn   L letters running on from record to record
//   S the same letters in every record
std::string field(char kind, int width, uint64_t n, Rng& rng) {
    const auto letter = [](uint64_t i) { return char('A' + i % 26); };
    std::string letters;
    switch (kind) {
        case 'K':
            return std::string(std::size_t(width), letter(n));
        case 'L':
        case 'S':
            for (int i = 0; i < width; ++i)
                letters += letter(uint64_t(i) + (kind == 'L' ? n * uint64_t(width) : 0));
            return letters;
        case 'N':
            return digits(1000 + n, width);
        case 'A': {
            std::string name = words[rng.below(18)];
            if (rng.below(2)) name += std::string(" ") + words[rng.below(18)];
            return leftJustified(name, width);
        }
        case 'T':
            return leftJustified(sentences[rng.below(7)], width);
        case 'C':
            return std::string(std::size_t(width), "AACDX"[rng.below(5)]);
        case 'D':
            return digits(uint64_t(70 + rng.below(30)) * 10000 + uint64_t(1 + rng.below(12)) * 100 +
                              uint64_t(1 + rng.below(28)),
                          width);
        case 'M': {
            char amount[32];
            std::snprintf(amount, sizeof amount, "%d.%02d", rng.below(30000), rng.below(100));
            return rightJustified(amount, width);
        }
        case 'B':
            return std::string(std::size_t(width), ' ');
        case 'I':
            return littleEndian(5000 + n, width);
        case 'X': {
            std::string bytes;
            for (int i = 0; i < width; ++i) bytes += char(rng.below(256));
            return bytes;
        }
        case 'P':
            return packedDecimal(uint64_t(rng.below(1000000)), width, rng.below(4) == 0);
        case 'Z':
            return std::string(std::size_t(width), '\0');
        case 'F':
            return littleEndian(uint64_t(rng.below(1000)), width);
        default:
            ADD_FAILURE() << "no field kind " << kind;
            return {};
    }
}

// Code page 037 for the characters the text fields use.
std::string toEbcdic(std::string text) {
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= '0' && b <= '9')
            c = char(0xF0 + (b - '0'));
        else if (b >= 'A' && b <= 'I')
            c = char(0xC1 + (b - 'A'));
        else if (b >= 'J' && b <= 'R')
            c = char(0xD1 + (b - 'J'));
        else if (b >= 'S' && b <= 'Z')
            c = char(0xE2 + (b - 'S'));
        else if (b == ' ')
            c = char(0x40);
        else if (b == '.')
            c = char(0x4B);
        else if (b == ',')
            c = char(0x6B);
    }
    return text;
}

bool isText(char kind) {
    return std::string_view("NATCDMBKLS").find(kind) != std::string_view::npos;
}

enum class Ending { none, endOfFile, sectorPadding, partialRecord };

struct GeneratedFile {
    const char* name;
    int length;          // the true record length
    const char* layout;  // fields, each a kind letter and a width
    // Counts towards length: N6 A20 D8 is 34 bytes, and CR LF makes the 36 of that entry. It is
    // appended without conversion to EBCDIC.
    const char* lineEnd;
    bool ebcdic;
    int records;
    Ending ending;
};

// Splits the layout at its blanks and builds the fields from left to right. They share one rng, so
// adding or changing a field that draws from it alters the random contents of what follows, in
// this record and the later ones.
std::string makeRecord(const GeneratedFile& f, uint64_t n, Rng& rng) {
    std::istringstream fields(f.layout);
    std::string record, token;
    while (fields >> token) {
        const char kind = token[0];
        std::string bytes = field(kind, std::stoi(token.substr(1)), n, rng);
        record += f.ebcdic && isText(kind) ? toEbcdic(bytes) : bytes;
    }
    return record + f.lineEnd;
}

std::string makeFile(const GeneratedFile& f) {
    // The seed depends on the length alone, so a file's contents don't change when other entries
    // are added or moved. The lengths are far too small to cancel the constant, which keeps the
    // state from being zero.
    Rng rng{0x9E3779B97F4A7C15ULL ^ uint64_t(f.length)};
    std::string bytes;
    for (int n = 0; n < f.records; ++n) {
        const std::string record = makeRecord(f, uint64_t(n), rng);
        // Catches a slip in the table, which would otherwise look like a wrong guess. It has to be
        // an EXPECT, because the ASSERT macros return without a value and this function returns a
        // string.
        EXPECT_EQ(int(record.size()), f.length) << f.name << ": the layout's width";
        bytes += record;
    }
    switch (f.ending) {
        case Ending::none:
            break;
        case Ending::endOfFile:
            bytes += '\x1A';
            break;
        case Ending::sectorPadding:
            // Fills up to the next multiple of 128: the 60000 bytes of the padded text file leave
            // a remainder of 96 and get 32 more. A size that is already a multiple would get a
            // full 128.
            bytes.append(128 - bytes.size() % 128, '\x1A');
            break;
        case Ending::partialRecord:
            // The first third of the record that would come next, rounded down: 42 bytes for
            // length 128.
            bytes += makeRecord(f, uint64_t(f.records), rng).substr(0, std::size_t(f.length) / 3);
            break;
    }
    return bytes;
}

// The widths in a layout, plus the line end, must add up to the length beside it. The ranking test
// asks for at least 20 entries.
const GeneratedFile generatedFiles[] = {
    {"counter and code", 7, "N5 C2", "", false, 3000, Ending::none},
    {"readings, binary", 12, "I4 F2 F2 F2 X2", "", false, 4000, Ending::endOfFile},
    {"EBCDIC short codes", 20, "N6 C2 D6 M6", "", true, 2000, Ending::partialRecord},
    {"names with CR LF", 36, "N6 A20 D8", "\r\n", false, 1500, Ending::none},
    {"log lines with LF", 48, "D6 N6 T35", "\n", false, 1200, Ending::endOfFile},
    {"customers", 64, "N6 A22 A16 C2 D6 M11 C1", "", false, 900, Ending::endOfFile},
    {"card images with LF", 80, "T40 A31 N8", "\n", false, 800, Ending::none},
    {"EBCDIC with packed amounts", 96, "N8 A30 A20 P5 P5 D8 C1 B19", "", true, 700, Ending::none},
    {"binary, counter first", 100, "I4 X8 P5 Z3 F4 F4 X16 Z56", "", false, 800, Ending::none},
    {"binary with a partial record", 128, "I4 F2 F2 X24 P6 Z90", "", false, 600,
     Ending::partialRecord},
    {"print lines", 133, "C1 A40 N12 M20 B20 D8 M20 C12", "", false, 500, Ending::none},
    {"text padded to a sector", 150, "N10 A40 T60 M20 D8 C12", "", false, 400,
     Ending::sectorPadding},
    {"EBCDIC orders", 250, "N10 A40 A40 P8 P8 P8 D8 C4 B124", "", true, 300, Ending::none},
    {"binary blocks", 256, "I8 X64 Z120 F8 F8 F8 X40", "", false, 300, Ending::endOfFile},
    {"EBCDIC with a partial record", 300, "N12 A60 T60 P10 D8 B150", "", true, 250,
     Ending::partialRecord},
    {"mostly zeros", 512, "I4 F4 Z504", "", false, 200, Ending::none},
    {"long text with CR LF", 800, "N8 A60 T200 M30 B500", "\r\n", false, 150, Ending::none},
    {"text, one byte over", 1000, "N10 A100 T300 M40 D8 B542", "", false, 150, Ending::endOfFile},
    {"EBCDIC blocks", 1024, "N16 A200 P10 P10 D8 B780", "", true, 120, Ending::none},
    {"long lines with LF", 1500, "N10 T400 A300 B789", "\n", false, 100, Ending::none},
    {"binary pages", 2048, "I4 X60 F4 F4 Z1976", "", false, 100, Ending::none},
    {"EBCDIC pages", 2048, "N8 A100 T200 P10 D8 B1722", "", true, 100, Ending::partialRecord},
};

// Files whose content repeats on its own, with a period shorter than the records', or whose
// records are alike in their halves: the guess may miss, but must not be sure of a wrong length.
const GeneratedFile repeatingFiles[] = {
    {"cyclic letters with LF", 100, "K99", "\n", false, 2000, Ending::none},
    {"a few cyclic letters with LF", 100, "K99", "\n", false, 20, Ending::none},
    {"running letters with LF", 100, "L99", "\n", false, 2000, Ending::none},
    {"running letters with CR LF", 64, "L62", "\r\n", false, 2000, Ending::partialRecord},
    {"the same letters with LF", 100, "S99", "\n", false, 2000, Ending::none},
    {"cyclic letters", 100, "K100", "", false, 2000, Ending::none},
    {"constant text and a counter", 40, "S34 N6", "", false, 3000, Ending::none},
    {"constant text with LF", 30, "B29", "\n", false, 3000, Ending::none},
    {"EBCDIC cyclic letters", 80, "N8 K72", "", true, 1000, Ending::none},
    {"packed amounts with a counter", 16, "N6 P6 P4", "", false, 5000, Ending::none},
    {"packed amounts, halves alike", 16, "P8 P8", "", false, 5000, Ending::none},
    {"binary counters", 8, "I4 I4", "", false, 8000, Ending::partialRecord},
};

// Files whose bytes hold no records, made of "records" of one byte: no length may be sure.
const GeneratedFile recordlessFiles[] = {
    {"random bytes", 1, "X1", "", false, 300000, Ending::none},
    {"all zeros", 1, "Z1", "", false, 300000, Ending::none},
    {"one letter", 1, "C1", "", false, 100000, Ending::none},
};

std::string rankingLine(const GeneratedFile& f, const std::vector<LengthCandidate>& ranked,
                        std::size_t rank) {
    char line[200];
    std::snprintf(line, sizeof line, "%-30s %4d: rank %zu;", f.name, f.length, rank);
    std::string text = line;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
        text += " " + std::to_string(ranked[i].length) + " (" + std::to_string(ranked[i].percent) +
                "%)";
    return text;
}

// Ranks count from 1. A length that isn't in the list gets the number after the last one.
std::size_t rankOf(const std::vector<LengthCandidate>& ranked, int length) {
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].length == length) return i + 1;
    return ranked.size() + 1;
}

// Both parts are views into bytes, not copies, so the string has to live as long as they are used.
// A file shorter than the tail size is taken whole, and in a small file head and tail overlap.
LengthSample sampleOf(const std::string& bytes) {
    const std::string_view all = bytes;
    const std::size_t tail = std::min(all.size(), guessTailBytes);
    return {all.substr(0, guessHeadBytes), all.substr(all.size() - tail), int64_t(all.size())};
}

TEST(LengthGuess, TheTrueLengthRanksFirstInNearlyAllGeneratedFilesAndInTheTopThreeInAll) {
    int first = 0, topThree = 0;
    for (const GeneratedFile& f : generatedFiles) {
        // The string from makeFile is a temporary that lives to the end of this statement, long
        // enough for the views that sampleOf takes of it.
        const std::vector<LengthCandidate> ranked = rankRecordLengths(sampleOf(makeFile(f)));
        const std::size_t rank = rankOf(ranked, f.length);
        std::printf("%s\n", rankingLine(f, ranked, rank).c_str());
        first += rank == 1;
        topThree += rank <= 3;
        EXPECT_LE(rank, 3u) << f.name;
    }
    const int files = int(std::size(generatedFiles));
    std::printf("true length first in %d of %d files, in the top three in %d\n", first, files,
                topThree);
    EXPECT_GE(files, 20);
    // Leaves room for a few files whose true length comes second or third; the check inside the
    // loop holds each file to the top three.
    EXPECT_GE(first, 18);
    EXPECT_EQ(topThree, files);
}

// The sureness is calibrated: a wrong length is never above even odds, however well a shorter
// period of the content codes the bytes; in files with no records nothing is sure.
TEST(LengthGuess, NoWrongLengthIsSureAndTheTrueOneLeadsInAllButTwoFiles) {
    std::vector<GeneratedFile> files(std::begin(generatedFiles), std::end(generatedFiles));
    files.insert(files.end(), std::begin(repeatingFiles), std::end(repeatingFiles));
    int first = 0;
    for (const GeneratedFile& f : files) {
        const std::vector<LengthCandidate> ranked = rankRecordLengths(sampleOf(makeFile(f)));
        const std::size_t rank = rankOf(ranked, f.length);
        std::printf("%s\n", rankingLine(f, ranked, rank).c_str());
        first += rank == 1;
        for (const LengthCandidate& c : ranked) {
            if (c.length == f.length) continue;
            EXPECT_LE(c.percent, 50) << f.name << ": " << c.length;
        }
    }
    for (const GeneratedFile& f : recordlessFiles) {
        const std::vector<LengthCandidate> ranked = rankRecordLengths(sampleOf(makeFile(f)));
        std::printf("%s\n", rankingLine(f, ranked, 0).c_str());
        for (const LengthCandidate& c : ranked)
            EXPECT_LE(c.percent, 10) << f.name << ": " << c.length;
    }
    const int all = int(files.size() + std::size(recordlessFiles));
    std::printf("true length first in %d of %zu files with records; %d files\n", first,
                files.size(), all);
    EXPECT_GE(all, 30);
    EXPECT_GE(first, int(files.size()) - 2);
}

TEST(LengthGuess, TrailingEndOfFileBytesAreCountedFromTheEnd) {
    // Only an unbroken run at the very end counts, so the 0x1A before the b gives 0. That literal
    // is written in two pieces because b is a hex digit and would otherwise become part of the
    // escape.
    const struct {
        std::string tail;
        int64_t count;
    } cases[] = {{"", 0},
                 {"abc", 0},
                 {"abc\x1A", 1},
                 {"a\x1A\x1A\x1A", 3},
                 {"\x1A\x1A", 2},
                 {"\x1A"
                  "b",
                  0}};
    for (const auto& c : cases) EXPECT_EQ(trailingEndOfFileBytes(c.tail), c.count) << c.tail;
}

// Bytes of 0x1A that are all the file holds are no mark after its records: the guess keeps
// them, unsure, and prefers a length they fill.
TEST(LengthGuess, AFileOfNothingButEndOfFileBytesIsTakenAsItsData) {
    const std::string file(6, '\x1A');
    const std::vector<LengthCandidate> ranked = rankRecordLengths(sampleOf(file));
    ASSERT_FALSE(ranked.empty());
    for (const LengthCandidate& c : ranked) EXPECT_LE(c.percent, 10) << "length " << c.length;
    // Lengths 1, 2, 3 and 6 divide the file without a rest, and any of them may come first.
    EXPECT_EQ(6 % ranked.front().length, 0) << ranked.front().length;
}

}  // namespace
}  // namespace recpad
