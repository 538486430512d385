// The decoding of terminal input bytes into the PC key texts of console/base/keys.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace recpad {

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
