// A PICTURE character-string: what it says of the category, the digits, the implied point and
// the sign, and how many bytes it takes as USAGE DISPLAY.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "records/field_type.h"

namespace recpad {

struct PictureReading {
    FieldType type;       // category, digits, scale, isSigned and picture set
    int32_t size = 0;     // bytes as USAGE DISPLAY, a separate sign not counted
    std::string problem;  // empty when the picture is sound
    std::size_t at = 0;   // the byte of the picture at fault
};

PictureReading readPicture(std::string_view text);

}  // namespace recpad
