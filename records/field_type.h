// What the bytes of a copybook field hold: its USAGE and its PICTURE, reduced to what decoding
// and encoding need. A field of a CSV schema has none of it and is text in the code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace recpad {

enum class Usage : uint8_t {
    text,     // no copybook: the bytes in the code page
    display,  // USAGE DISPLAY: text, or a zoned number when the picture is numeric
    binary,   // COMP, COMP-4, BINARY: two's complement, the picture's digits
    native,   // COMP-5: the same sizes, every bit a value bit
    packed,   // COMP-3, PACKED-DECIMAL: two digits a byte, the sign in the last nibble
    float4,   // COMP-1
    float8,   // COMP-2
    pointer,  // POINTER: an address, shown in hexadecimal
    index,    // INDEX: a four-byte binary number
};

enum class Category : uint8_t {
    alphanumeric,  // X, or X mixed with A and 9
    alphabetic,    // A only
    numeric,       // 9, with S, V and P
    edited,        // numeric or alphanumeric edited: shown as its text
};

struct FieldType {
    Usage usage = Usage::text;
    Category category = Category::alphanumeric;
    uint8_t digits = 0;         // the picture's 9s
    int16_t scale = 0;          // value = stored digits x 10^-scale; below 0 for P on the right
    bool isSigned = false;      // S in the picture
    bool signLeading = false;   // SIGN IS LEADING
    bool signSeparate = false;  // SIGN SEPARATE CHARACTER
    bool justified = false;     // JUSTIFIED RIGHT
    bool blankWhenZero = false;
    bool blanksKept = false;  // text exactly as decoded, blanks and all: a record taken whole
    std::string picture;      // as the copybook wrote it, upper case: "S9(9)V99"

    bool isNumber() const {
        return usage != Usage::text && usage != Usage::pointer &&
               (usage != Usage::display || category == Category::numeric);
    }
};

// "COMP-3", "DISPLAY", ...: for the status area and the record view.
std::string_view usageName(Usage usage);

}  // namespace recpad
