// The scan runs over each block of the file as it stands in the read-ahead buffer, with the
// fast substring search; only letters in either case or a backward find take a copy first. A
// hit outside the columns sends the scan on to where the next one could start, so a range
// costs at most one extra search per record.
#include "editor/find_scan.h"

#include <algorithm>
#include <cstdint>

#include "console/text/byte_search.h"
#include "console/text/glyphs.h"

namespace recpad {

RecordScanner::RecordScanner(const FindRequest& r) : request(r), reversed(r.bytes) {
    std::reverse(reversed.begin(), reversed.end());
}

std::size_t RecordScanner::lastColumn(std::size_t length) const {
    return std::min(std::size_t(request.lastColumn), length);
}

std::string_view RecordScanner::prepared(std::string_view records, bool turnRound) {
    if (!request.anyCase && !turnRound) return records;
    scratch.resize(records.size());
    if (turnRound)
        std::reverse_copy(records.begin(), records.end(), scratch.begin());
    else
        std::copy(records.begin(), records.end(), scratch.begin());
    if (request.anyCase) lowerCaseInto(scratch, scratch.data());
    return scratch;
}

std::size_t RecordScanner::first(std::string_view records, std::size_t length, std::size_t from) {
    const std::size_t size = request.bytes.size();
    const std::size_t low = std::size_t(request.firstColumn - 1), high = lastColumn(length);
    if (length == 0 || low + size > high) return none;
    const std::string_view text = prepared(records, false);
    for (std::size_t at = from; (at = findBytes(text, request.bytes, at)) != none;) {
        const std::size_t column = at % length, start = at - column;
        if (column >= low && column + size <= high) return at;
        at = start + (column < low ? low : length + low);
    }
    return none;
}

// On the records turned round, a hit that starts at s is found at records.size() - s - size.
std::size_t RecordScanner::last(std::string_view records, std::size_t length, std::size_t before) {
    const std::size_t size = request.bytes.size(), total = records.size();
    const std::size_t low = std::size_t(request.firstColumn - 1), high = lastColumn(length);
    if (length == 0 || low + size > high || before == 0 || total < size) return none;
    const std::string_view text = prepared(records, true);
    std::size_t at = std::min(before - 1, total - size);  // the latest start still wanted
    for (;;) {
        const std::size_t found = findBytes(text, reversed, total - at - size);
        if (found == none) return none;
        at = total - found - size;
        const std::size_t column = at % length, start = at - column;
        if (column >= low && column + size <= high) return at;
        // Too far right: the latest start this record allows; too far left: the previous one's.
        if (column >= low) {
            at = start + high - size;
        } else {
            if (start == 0) return none;
            at = start - length + high - size;
        }
    }
}

}  // namespace recpad
