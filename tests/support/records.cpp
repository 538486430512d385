/*
 * Builds test data from the record number and length alone, so a test can work out any expected
 * record again.
 */
#include "tests/support/records.h"

#include <cstddef>

namespace recpad::support {

// Record 21 of length 10 is "R21:zabcde"; a length below the label's cuts the label.
std::string recordText(int n, int length) {
    std::string text = "R" + std::to_string(n) + ":";
    while (int(text.size()) < length) text += char('a' + (text.size() + std::size_t(n)) % 26);
    return text.substr(0, std::size_t(length));
}

std::string records(int first, int last, int length) {
    std::string bytes;
    if (last >= first) bytes.reserve(std::size_t(last - first + 1) * std::size_t(length));
    for (int n = first; n <= last; ++n) bytes += recordText(n, length);
    return bytes;
}

std::string makeRecords(int count, int length) {
    return records(1, count, length);
}

}  // namespace recpad::support
