// The scan runs over each block of the file where it lies, in the read-ahead buffer. A hit
// outside the columns sends the scan on to where the next one could start, so a range costs at
// most one extra search per record.
#include "records/find_scan.h"

namespace recpad {

RecordScanner::RecordScanner(const FindRequest& r)
    : pattern(r.bytes, r.anyCase ? &caseFold(r.codePage) : nullptr),
      low(std::size_t(r.firstColumn - 1)),
      high(std::size_t(r.lastColumn)) {}

RecordScanner::RecordScanner(const FindRequest& r, const CaseFold& fold)
    : pattern(r.bytes, r.anyCase ? &fold : nullptr),
      low(std::size_t(r.firstColumn - 1)),
      high(std::size_t(r.lastColumn)) {}

std::size_t RecordScanner::first(std::string_view records, std::size_t length,
                                 std::size_t from) const {
    const std::size_t size = pattern.size(), end = columnsEnd(length);
    if (length == 0 || low + size > end) return none;
    for (std::size_t at = from; (at = pattern.firstIn(records, at)) != none;) {
        const std::size_t column = at % length, start = at - column;
        if (column >= low && column + size <= end) return at;
        at = start + (column < low ? low : length + low);
    }
    return none;
}

std::size_t RecordScanner::last(std::string_view records, std::size_t length,
                                std::size_t before) const {
    const std::size_t size = pattern.size(), end = columnsEnd(length);
    if (length == 0 || low + size > end) return none;
    for (std::size_t at = before; (at = pattern.lastIn(records, at)) != none;) {
        const std::size_t column = at % length, start = at - column;
        if (column >= low && column + size <= end) return at;
        // Too far right: the latest start this record allows; too far left: the previous one's.
        if (column >= low)
            at = start + end - size + 1;
        else if (start == 0)
            return none;
        else
            at = start - length + end - size + 1;
    }
    return none;
}

}  // namespace recpad
