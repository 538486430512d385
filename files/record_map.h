// The records of a data file seen through a mapping of one window of it at a time: for a pass
// over the whole file, which then costs no copy of the bytes out of the page cache. A window
// is a few MiB, mapped only while it is scanned, so the program's memory stays what it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/record_file.h"

namespace recpad {

class RecordMap {
  public:
    // The file as it is now: records that lie beyond its present end are not served.
    explicit RecordMap(RecordFile& file);
    ~RecordMap();
    RecordMap(const RecordMap&) = delete;
    RecordMap& operator=(const RecordMap&) = delete;

    // Whole records n, n + 1, ... (at most `most`) as one window holds them, valid until the
    // next call; empty where the map cannot serve them (a file that cannot be mapped, a record
    // not wholly in the file, a file cut short before): then read them as usual.
    std::string_view recordsFrom(int32_t n, int32_t most);
    // The same for whole records that end with record `end`, the first of them number `first`.
    std::string_view recordsEndingWith(int32_t end, int32_t most, int32_t& first);
    // Whether another program cut the file short under the last window while it was read:
    // its bytes past the new end read as zeros then, so what was found there counts for nothing.
    bool cut() const;

  private:
    int fd;
    int64_t length;               // of a record
    int64_t fileLength;           // when the map was made
    char* reservation = nullptr;  // the addresses the windows are mapped at
    char* window = nullptr;       // within it, at a multiple of the window's size
    std::size_t windowLength = 0;

    const char* map(int64_t from, int64_t to);
};

}  // namespace recpad
