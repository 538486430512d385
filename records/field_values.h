// A copybook field's value as its program sees it: numbers as exact decimal text scaled by V and
// P ("-19.00", "0.00012"), text through the code page with its trailing blanks dropped, or the
// reason the bytes hold no valid value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"

namespace recpad {

struct ValueOptions {
    int codePage = 0;           // text and zoned digits; an EBCDIC page reads EBCDIC zones
    bool littleEndian = false;  // --binary-order little: binary fields and floats
    bool ieeeFloat = false;     // --float ieee: COMP-1 and COMP-2 in IEEE 754, not IBM hex
};

// The options a layout and a code page give.
inline ValueOptions valueOptions(const Layout& layout, int codePage) {
    return {codePage, layout.littleEndian, layout.ieeeFloat};
}

struct ValueFault {
    enum class Kind : uint8_t {
        none,
        notADigit,        // a zoned digit that is none
        notASignedDigit,  // the overpunched digit holds no sign a program writes
        noSign,           // a separate sign that is neither + nor -
        badDigitNibble,   // a packed digit above 9
        badSignNibble,    // a packed sign nibble that is none of A-F
        minusUnsigned,    // a minus sign in a field with no S
        notFinite,        // an IEEE infinity or NaN
        pastRecord,       // the record ends before the field does
    };
    Kind kind = Kind::none;
    int32_t column = 0;  // record column of the byte at fault
    int nibble = 0;
    bool faulty() const { return kind != Kind::none; }
};

// "bad sign nibble 7", "not a digit at column 14".
std::string faultText(const ValueFault& fault);

// Room a number's writer may touch past the value's end, counted in maxValueBytes.
inline constexpr std::size_t valueSlack = 48;

// The most bytes writeValue may write for the field.
std::size_t maxValueBytes(const Field& field);
// Writes the field's value at `out` (UTF-8) and returns the end; with a fault, returns null and
// says why. `record` is the whole record.
char* writeValue(char* out, const Field& field, std::string_view record,
                 const ValueOptions& options, ValueFault& fault);
// The same, added to a string; the string stays as it was with a fault.
ValueFault appendValue(std::string& out, const Field& field, std::string_view record,
                       const ValueOptions& options);

// Whether the field's bytes can hold an invalid value at all: a zoned or packed number, or a
// float in IEEE 754. The other items show every byte as some value.
bool canBeInvalid(const Field& field, const ValueOptions& options);
// The fault of the field's value, or none, found as writeValue finds it but writing no text:
// for a check of many records. `record` is the whole record.
ValueFault valueFault(const Field& field, std::string_view record, const ValueOptions& options);

// True when the alternative, and every one it lies in, is the first of its REDEFINES set: the
// items a record is read as unless its type says otherwise. True for -1, no alternative.
bool inFirstAlternatives(const Layout& layout, int32_t alternative);

// A value of its table that the count field says is not in use (OCCURS DEPENDING ON).
bool fieldUnused(const Layout& layout, const Field& field, std::string_view record,
                 const ValueOptions& options);
// The 88 levels of the field whose values the field holds.
std::vector<const Condition*> conditionsHolding(const Layout& layout, const Field& field,
                                                std::string_view record,
                                                const ValueOptions& options);

// What the status area and the record view show: the value, "INVALID: reason", or "unused"; the
// names of the 88 levels that hold follow the value.
std::string displayValue(const Layout& layout, const Field& field, std::string_view record,
                         const ValueOptions& options);
// The same into `out`, emptied first: a string kept from call to call keeps its room, so a
// value shown once a key makes no allocation unless it is invalid or an 88 level holds.
void displayValue(std::string& out, const Layout& layout, const Field& field,
                  std::string_view record, const ValueOptions& options);

struct FieldValueAt {
    const Field* field = nullptr;  // null in bytes no elementary field names
    std::string text;              // displayValue, UTF-8
};
// The elementary field at a record column (of the record's type, records/record_types.h, where
// several overlay it; of the first that holds the column where the type has a gap) and its
// value.
FieldValueAt fieldValueAt(const Layout& layout, std::string_view record, int32_t column,
                          const ValueOptions& options);

}  // namespace recpad
