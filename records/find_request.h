// What a find looks for: the text or bytes and the options of the find dialogue.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace recpad {

struct FindRequest {
    std::string bytes;        // CP437 bytes, as typed or as the hex digits give them
    bool backward = false;    // B: the last hit before the cursor
    bool anyCase = false;     // U: letters match in either case
    bool hex = false;         // X: the text was typed as hex digits
    int32_t firstColumn = 1;  // a hit lies wholly within these record columns
    int32_t lastColumn = std::numeric_limits<int32_t>::max();
};

// The options line: the letters B, U and X in either case and in any order, and at most one
// column range m-n or m- (1 <= m <= n); blanks anywhere are ignored. Nothing for anything else.
std::optional<FindRequest> parseFindOptions(std::string_view options);

// The find text into the request's bytes: as typed, or with X as hex digits two to a byte
// (blanks allowed between bytes, not inside one). False for bad hex digits.
bool takeFindText(FindRequest& request, std::string_view text);

}  // namespace recpad
