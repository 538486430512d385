// Keys: the PC key texts the program works with (one byte, or 0 and a scan code), and the
// decoding of terminal input bytes into them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace recpad {

namespace scan {
inline constexpr unsigned char shiftTab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgUp = 73,
                               left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                               del = 83, ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117,
                               ctrlPgDn = 118, ctrlPgUp = 132, f11 = 133, f12 = 134;
}

// The key text of an extended key.
inline std::string extendedKey(unsigned char scanCode) {
    return std::string{'\0', char(scanCode)};
}

struct DecodedKey {
    enum class Status {
        key,         // `key` holds a key text; `used` bytes consumed
        incomplete,  // more bytes are needed to decide; nothing consumed
        dropped,     // an unknown sequence or a character with no glyph: `used` bytes dropped
    };
    Status status = Status::incomplete;
    std::string key;
    std::size_t used = 0;
};

// Decodes the first key of `bytes`. With `final` set no more bytes are coming soon (the Esc
// timeout has passed), so a lone Esc or a cut-off prefix is resolved instead of waiting.
// `erase` is the terminal's erase character: it and 8 both give Backspace (8).
DecodedKey decodeKey(std::string_view bytes, bool final, unsigned char erase = 127);

}  // namespace recpad
