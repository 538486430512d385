// The hits of a find in whole records laid end to end, as a block of the data file or one row
// of the page holds them. A hit lies within one record and within the request's columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/find_request.h"

namespace recpad {

class RecordScanner {
  public:
    explicit RecordScanner(const FindRequest& request);

    static constexpr std::size_t none = std::string_view::npos;
    // Offsets count from the first byte of `records`, records of `length` bytes each.
    // The first hit that starts at `from` or later.
    std::size_t first(std::string_view records, std::size_t length, std::size_t from = 0);
    // The last hit that starts before `before`.
    std::size_t last(std::string_view records, std::size_t length, std::size_t before);

  private:
    const FindRequest& request;
    std::string reversed;  // the bytes to find, last byte first
    std::string scratch;   // the records in lower case, or turned round, for the scan

    std::string_view prepared(std::string_view records, bool turnRound);
    std::size_t lastColumn(std::size_t length) const;  // of the columns a hit may cover
};

}  // namespace recpad
