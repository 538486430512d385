// Data files for the tests: records that name themselves, printable, so every row of the window
// and every byte of a file says which record it came from.
#pragma once

#include <string>

namespace recpad::support {

// Record n of `length` bytes: "R<n>:" and then letters that depend on n.
std::string recordText(int n, int length);
// Records first to last, one after the other.
std::string records(int first, int last, int length);
// A file of `count` such records: records 1 to count.
std::string makeRecords(int count, int length);

}  // namespace recpad::support
