// The decoding of terminal input bytes into the keys of base/keys.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/keys.h"

namespace recpad {

struct DecodedKey {
    enum class Status {
        key,         // `key` holds the key; `used` bytes consumed
        incomplete,  // more bytes are needed to decide; nothing consumed
        dropped,     // an unknown sequence or broken UTF-8: `used` bytes dropped
        pasteStart,  // a bracketed paste's start marker: `used` bytes, the text follows
        pasteEnd,    // its end marker, found only by decodePasted
    };
    Status status = Status::incomplete;
    Key key;
    std::size_t used = 0;
};

// Decodes the first key of `bytes`. With `final` set no more bytes are coming soon (the Esc
// timeout has passed), so a lone Esc or a cut-off prefix is resolved instead of waiting.
// `erase` is the terminal's erase character: it and 8 both give Backspace (8).
DecodedKey decodeKey(std::string_view bytes, bool final, unsigned char erase = 127);

// Decodes the first key of a bracketed paste's text: every byte is text there, a control byte
// (Esc, Enter and Tab included) the typed character of its CP437 glyph and 127 the byte 127,
// until the end marker.
DecodedKey decodePasted(std::string_view bytes, bool final);

// Decodes a stream of terminal input key after key, keeping what lasts beyond one key: the
// erase character, and whether a bracketed paste is under way. Its answers are keys,
// `incomplete` or `dropped` (a paste marker is dropped after it has switched the mode).
struct KeyDecoder {
    unsigned char erase = 127;
    bool pasting = false;  // inside a paste; a pause in the input ends an unfinished one

    DecodedKey next(std::string_view bytes, bool final);
};

}  // namespace recpad
