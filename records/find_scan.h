// The hits of a find in whole records laid end to end, as a block of the data file or one row
// of the page holds them. A hit lies within one record and within the request's columns.
#pragma once

#include <cstddef>
#include <string_view>

#include "records/find_request.h"
#include "text/byte_search.h"

namespace recpad {

class RecordScanner {
  public:
    // With U, letters match in either case as the glyph table has them; or as `fold` has them.
    explicit RecordScanner(const FindRequest& request);
    RecordScanner(const FindRequest& request, const CaseFold& fold);

    static constexpr std::size_t none = BytePattern::none;
    // Offsets count from the first byte of `records`, records of `length` bytes each.
    // The first hit that starts at `from` or later.
    std::size_t first(std::string_view records, std::size_t length, std::size_t from = 0) const;
    // The last hit that starts before `before`.
    std::size_t last(std::string_view records, std::size_t length, std::size_t before) const;

  private:
    BytePattern pattern;
    std::size_t low;   // the first record column a hit may cover, from 0
    std::size_t high;  // the column after the last one, from 0; at most the record length

    std::size_t columnsEnd(std::size_t length) const { return high < length ? high : length; }
};

}  // namespace recpad
