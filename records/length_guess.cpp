// The guess works in two passes. The first compares each byte with the byte each length
// further on, for every length, eight bytes at a time; the lengths whose bytes repeat best,
// their divisors, and the lengths that divide the file are the shortlist. The second measures
// each of those as columns: the bits that adaptive models, one per column, need for the bytes,
// against the byte values' shares alone. A multiple of the true length makes columns just as
// pure, so it saves no more but has more models to learn, and ranks below. A column may also
// be coded as its steps from the byte one record up, so that a counter in the records (its
// last digit repeats every ten records) does not make ten records look like one.
#include "records/length_guess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

namespace recpad {

namespace {

constexpr int32_t maxLength = 2048;
constexpr unsigned char endOfFileByte = 0x1A;

constexpr std::size_t lagWindow = std::size_t{64} << 10;      // bytes compared per length
constexpr std::size_t columnWindow = std::size_t{128} << 10;  // bytes measured as columns
constexpr int closestRepeats = 24;  // lengths taken from the first pass, best first
constexpr int divisorsOfBest = 8;   // of which the divisors are taken too

// The models' prior weight per byte value: small, as a column mostly keeps to a few values.
constexpr double symbolPrior = 1.0 / 64;
// The bits that say which of its own two codes a column takes where the shares will not do.
constexpr double choiceBits = 2;
// Lines of one length, each ending in a line feed, tell the length: this many bits a line.
constexpr double evenLineBits = 8;
constexpr int evenLinesCounted = 64;
constexpr unsigned char lineFeed = 0x0A;
// What a length must save, in bits, before the guess is at all sure of it.
constexpr double chanceBits = 48;
// How fast the sureness falls with a score's distance from the best: by e for this many
// times the square root of the best, the spread of a sum of that many bits' worth of chances.
constexpr double surenessSpread = 2;
// ... or by e over this share of the best score, where that is more: see setSureness.
constexpr double surenessShare = 0.025;

using Bytes = std::basic_string_view<unsigned char>;

Bytes asBytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// --- The first pass: bytes equal to the byte one length on ---------------------------------

// The eight byte lanes added up, through four lanes of 16 bits.
std::size_t laneSum(uint64_t lanes) {
    constexpr uint64_t evenBytes = 0x00FF00FF00FF00FFULL, ones16 = 0x0001000100010001ULL;
    const uint64_t pairs = (lanes & evenBytes) + ((lanes >> 8) & evenBytes);
    return std::size_t((pairs * ones16) >> 48);
}

// Positions i < n with a[i] == b[i], eight at a time: a byte of a ^ b that is zero has its
// high bit left clear by the carry-free test, and the lanes are summed once per 255 rounds.
std::size_t equalBytes(const unsigned char* a, const unsigned char* b, std::size_t n) {
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL, high = ~low7;
    std::size_t count = 0, i = 0;
    while (i + 8 <= n) {
        uint64_t lanes = 0;
        for (int round = 0; round < 255 && i + 8 <= n; ++round, i += 8) {
            uint64_t x = 0, y = 0;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            const uint64_t d = x ^ y;
            lanes += (~(((d & low7) + low7) | d) & high) >> 7;
        }
        count += laneSum(lanes);
    }
    for (; i < n; ++i) count += a[i] == b[i];
    return count;
}

// The share of bytes equal to the byte `length` on, for each length (index) of 1-2048.
std::vector<double> repeatShares(Bytes data) {
    std::vector<double> share(maxLength + 1, 0.0);
    for (int32_t length = 1; length <= maxLength && std::size_t(length) < data.size(); ++length) {
        const std::size_t n = std::min(lagWindow, data.size() - std::size_t(length));
        share[std::size_t(length)] =
            double(equalBytes(data.data(), data.data() + length, n)) / double(n);
    }
    return share;
}

void addDivisors(std::vector<int32_t>& lengths, int64_t of) {
    if (of <= 0) return;
    for (int32_t n = 1; n <= maxLength && n <= of; ++n)
        if (of % n == 0) lengths.push_back(n);
}

std::vector<int32_t> shortlist(Bytes data, int64_t dataLength, int32_t lineLength) {
    const std::vector<double> share = repeatShares(data);
    std::vector<int32_t> byShare(maxLength);
    std::iota(byShare.begin(), byShare.end(), 1);
    std::stable_sort(byShare.begin(), byShare.end(), [&](int32_t a, int32_t b) {
        return share[std::size_t(a)] > share[std::size_t(b)];
    });
    std::vector<int32_t> lengths(byShare.begin(), byShare.begin() + closestRepeats);
    for (int i = 0; i < divisorsOfBest; ++i) addDivisors(lengths, byShare[std::size_t(i)]);
    addDivisors(lengths, dataLength);
    if (lineLength > 0) lengths.push_back(lineLength);
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

// --- The second pass: the bytes as columns --------------------------------------------------

// The code lengths of an adaptive model, in bits: a byte value seen k times before costs
// -log2(k + prior) more, and the m-th byte of a column log2(m + 256 prior) for the total.
struct CodeTables {
    std::vector<double> seen;   // by k
    std::vector<double> total;  // sum over the first m bytes of a column, by m
    explicit CodeTables(std::size_t most) : seen(most + 1), total(most + 2) {
        for (std::size_t k = 0; k <= most; ++k) seen[k] = -std::log2(double(k) + symbolPrior);
        for (std::size_t m = 0; m <= most; ++m)
            total[m + 1] = total[m] + std::log2(double(m) + 256 * symbolPrior);
    }
};

// The bytes cut into columns of each length asked for. Each column is coded by a model of its
// own, or by the byte values' shares over all the bytes where that costs less; what a length
// saves is the bits against the shares alone.
class ColumnMeasure {
  public:
    explicit ColumnMeasure(Bytes bytes) : data(bytes), code(bytes.size()) {
        std::array<std::size_t, 256> histogram{};
        for (unsigned char b : data) ++histogram[b];
        for (std::size_t b = 0; b < 256; ++b) {
            if (histogram[b] == 0) continue;
            shared[b] = -std::log2(double(histogram[b]) / double(data.size()));
            sharedBits += double(histogram[b]) * shared[b];
        }
    }

    double saved(int32_t length) { return sharedBits - columnBits(length); }

  private:
    Bytes data;
    CodeTables code;
    std::array<double, 256> shared{};  // bits of each byte value by its share
    double sharedBits = 0;
    std::vector<uint32_t> counts = std::vector<uint32_t>(std::size_t(maxLength) * 256);
    std::vector<uint32_t> steps = counts;  // of the differences from the byte one record up
    std::vector<double> own = std::vector<double>(maxLength), stepped = own, bySharing = own;

    double columnBits(int32_t length);
};

double ColumnMeasure::columnBits(int32_t length) {
    const auto width = std::size_t(length);
    std::fill_n(counts.begin(), width * 256, 0U);
    std::fill_n(steps.begin(), width * 256, 0U);
    std::fill_n(own.begin(), width, 0.0);
    std::fill_n(stepped.begin(), width, 0.0);
    std::fill_n(bySharing.begin(), width, 0.0);
    std::size_t column = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const unsigned char byte = data[i];
        const unsigned char above = i >= width ? data[i - width] : 0;
        uint32_t& k = counts[column * 256 + byte];
        uint32_t& j = steps[column * 256 + uint8_t(byte - above)];
        own[column] += code.seen[k];
        stepped[column] += code.seen[j];
        bySharing[column] += shared[byte];
        ++k;
        ++j;
        if (++column == width) column = 0;
    }
    const std::size_t rows = data.size() / width, longer = data.size() % width;
    double bits = 0;
    for (std::size_t c = 0; c < width; ++c) {
        const double learning = code.total[rows + (c < longer ? 1 : 0)];
        const double modelled = std::min(own[c], stepped[c]) + learning + choiceBits;
        bits += std::min(modelled, bySharing[c]);
    }
    return bits;
}

// What the file says beyond its columns. A length that divides it is likelier than one that
// does not: about 1 in `length` lengths does so by chance. Lines that all end at the same
// distance are records of that length with their line ends.
struct FileShape {
    int64_t dataLength = 0;  // the file's length less its trailing end-of-file bytes
    int32_t lineLength = 0;  // of every line in the sample, or 0
    int lines = 0;

    double bits(int32_t length) const {
        double b = dataLength % length == 0 ? std::log2(double(length)) : 0;
        if (length == lineLength) b += evenLineBits * std::min(lines, evenLinesCounted);
        return b;
    }
};

// The length of the lines of the bytes, when there are two or more and each is as long as the
// first, line feed included; the bytes after the last line feed are a line yet to end.
void findEvenLines(Bytes data, FileShape& shape) {
    const std::size_t first = data.find(lineFeed);
    if (first == data.npos || first + 1 > std::size_t(maxLength)) return;
    const std::size_t length = first + 1;
    int lines = 1;
    for (std::size_t end = length; end < data.size(); end += length) {
        const std::size_t next = data.find(lineFeed, end);
        if (next == data.npos) break;
        if (next != end + length - 1) return;
        ++lines;
    }
    if (lines < 2) return;
    shape.lineLength = int32_t(length);
    shape.lines = lines;
}

// Lines of one length end the records. Any other length ranks below them, however well its
// columns code a content that repeats on its own (letters in turn, a counter): a length that
// is no multiple of theirs gives its records their line ends in varying columns, and a
// multiple joins whole lines, which is the likelier the fewer it joins.
double linesWeight(int32_t length, const FileShape& shape) {
    if (shape.lineLength == 0 || length == shape.lineLength) return 1;
    if (length % shape.lineLength == 0) return double(shape.lineLength) / double(length);
    return std::exp2(-std::min(shape.lines, evenLinesCounted));
}

// Each length's weight falls off with its score's distance from the best; "none of them",
// a length that saves only what chance would, has a weight too. The columns' models are only
// near the bytes' real source, so their bits overstate the evidence: the weight falls by e
// over a share of the best score, not over a few bits.
void setSureness(std::vector<LengthCandidate>& ranked, const FileShape& shape) {
    double best = chanceBits;
    for (const LengthCandidate& c : ranked) best = std::max(best, c.score);
    const double spread = std::max(surenessShare * best, surenessSpread * std::sqrt(best));
    std::vector<double> weight(ranked.size());
    double sum = std::exp(-(best - chanceBits) / spread);
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        weight[i] =
            std::exp(-(best - ranked[i].score) / spread) * linesWeight(ranked[i].length, shape);
        sum += weight[i];
    }
    for (std::size_t i = 0; i < ranked.size(); ++i)
        ranked[i].percent = std::min(99, int(std::lround(100 * weight[i] / sum)));
}

// Best first: by sureness, and by score where it is the same. No length scores above the
// lines' own.
void rank(std::vector<LengthCandidate>& ranked, const FileShape& shape) {
    if (shape.lineLength > 0) {
        double linesScore = 0;
        for (const LengthCandidate& c : ranked)
            if (c.length == shape.lineLength) linesScore = c.score;
        for (LengthCandidate& c : ranked) c.score = std::min(c.score, linesScore);
    }
    std::stable_sort(
        ranked.begin(), ranked.end(),
        [](const LengthCandidate& a, const LengthCandidate& b) { return a.score > b.score; });
    setSureness(ranked, shape);
    std::stable_sort(
        ranked.begin(), ranked.end(),
        [](const LengthCandidate& a, const LengthCandidate& b) { return a.percent > b.percent; });
}

std::vector<LengthCandidate> scored(const std::vector<int32_t>& lengths, ColumnMeasure& measure,
                                    const FileShape& shape) {
    std::vector<LengthCandidate> ranked;
    ranked.reserve(lengths.size());
    for (int32_t length : lengths)
        ranked.push_back({length, measure.saved(length) + shape.bits(length), 0});
    return ranked;
}

}  // namespace

int64_t trailingEndOfFileBytes(std::string_view tail) {
    const std::size_t kept = tail.find_last_not_of(char(endOfFileByte));
    return int64_t(tail.size() - (kept == tail.npos ? 0 : kept + 1));
}

std::vector<LengthCandidate> rankRecordLengths(const LengthSample& sample) {
    // A file of nothing but 0x1A is taken as it is: those bytes are its data.
    int64_t dataLength = sample.fileLength - trailingEndOfFileBytes(sample.tail);
    if (dataLength <= 0) dataLength = sample.fileLength;
    Bytes data = asBytes(sample.head);
    if (int64_t(data.size()) > dataLength) data = data.substr(0, std::size_t(dataLength));
    FileShape shape{dataLength};
    findEvenLines(data, shape);
    ColumnMeasure measure(data.substr(0, std::min(data.size(), columnWindow)));
    std::vector<LengthCandidate> ranked =
        scored(shortlist(data, dataLength, shape.lineLength), measure, shape);
    rank(ranked, shape);
    return ranked;
}

}  // namespace recpad
