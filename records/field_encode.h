// A value typed as text, encoded into a field as its program would store it: the counterpart of
// field_values.h for typing a value into a record.
#pragma once

#include <string>
#include <string_view>

#include "records/field_values.h"
#include "records/layout.h"

namespace recpad {

struct Encoding {
    std::string bytes;    // the field's new bytes, field.length of them
    std::string refusal;  // why the value cannot go in; empty when it can
};

// `text` is UTF-8: a number ("-19.00", "+5", ".5") for a numeric field, the characters for a
// text field (padded with the code page's blanks, on the left when JUSTIFIED). A zoned number
// takes the sign as cobc writes it: a zone of C or D in EBCDIC, in ASCII the digit itself for
// plus and 0x70-0x79 for minus; a minus typed on zero is kept, as a MOVE keeps it. The refusals:
// too many digits before or after the point, a sign for an unsigned field, a character that is not
// a digit, text longer than the field, a character the code page cannot hold.
Encoding encodeValue(const Field& field, std::string_view text, const ValueOptions& options);

}  // namespace recpad
