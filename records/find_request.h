// What a find looks for: the text or bytes and the options of the find dialogue.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "records/layout.h"

namespace recpad {

struct FindRequest {
    std::string bytes;        // in the record's code page, or as the hex digits give them
    bool backward = false;    // B: the last hit before the cursor
    bool anyCase = false;     // U: letters match in either case, as the code page has them
    bool hex = false;         // X: the text was typed as hex digits
    int codePage = 0;         // the page of the records, whose letters U folds; 0 is 437
    bool ranged = false;      // a column range or a field was given
    int32_t firstColumn = 1;  // a hit lies wholly within these record columns
    int32_t lastColumn = std::numeric_limits<int32_t>::max();
};

// The options line: the letters B, U and X in either case and in any order, and at most one
// column range m-n or m- (1 <= m <= n); blanks anywhere are ignored. With a layout, a word
// that names a field (see fieldNamed) stands for its columns, unless it is only option
// letters. Nothing for anything else.
std::optional<FindRequest> parseFindOptions(std::string_view options,
                                            const Layout* layout = nullptr);

// The options of a change: those of a find, and G (the whole file, from the first record on)
// and N (change without asking).
struct ChangeOptions {
    FindRequest find;
    bool wholeFile = false;
    bool withoutAsking = false;
};
std::optional<ChangeOptions> parseChangeOptions(std::string_view options,
                                                const Layout* layout = nullptr);

// The field a name gives: the field of that name, or NAME(k) for the k-th field called NAME
// (a subscripted item that the layout lists once per occurrence), ASCII case ignored. Null
// when there is none.
const Field* fieldNamed(const Layout& layout, std::string_view name);
// Columns as --columns gives them, m-n, m- or a field's name: into the request. False when
// they are none of these.
bool takeColumns(FindRequest& request, std::string_view columns, const Layout* layout);

// A find or change text as bytes: with hex, digits two to a byte (blanks allowed between
// bytes, not inside one; at least one byte); else each character through the code page.
struct TextBytes {
    enum class Fault { none, badHex, notInPage } fault = Fault::none;
    std::string bytes;
    char32_t missing = 0;  // with notInPage: the first character the page has no byte for
};
// UTF-8 text, as the command line gives it.
TextBytes argumentBytes(std::string_view utf8, bool hex, int codePage);
// Text typed in the code page, its bytes as a line input in that page gives them; with hex,
// the digits they show in the page (an EBCDIC page has other bytes for them).
TextBytes pageBytes(std::string_view typed, bool hex, int codePage);

}  // namespace recpad
