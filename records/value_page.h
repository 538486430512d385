// A code page as the value decoders use it: each byte's UTF-8, worked out once, and the bytes
// a number's text is made of.
#pragma once

#include <array>
#include <cstdint>

namespace recpad {

struct ValuePage {
    std::array<std::array<char, 4>, 256> utf8{};
    std::array<uint8_t, 256> utf8Length{};
    bool ebcdic = false;  // digits are F0-F9 and an overpunched sign is a zone
    unsigned char space = ' ', plus = '+', minus = '-', zero = '0';
};

const ValuePage& valuePage(int page);

}  // namespace recpad
