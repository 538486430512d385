#include "text/display_codes.h"

#include <array>

namespace recpad {

namespace {

struct Substitution {
    char recordByte;
    char shownAs;
};

// No shown code is itself replaced, so each byte is looked up once.
constexpr Substitution substitutions[] = {
    {13, 27},        {10, 25},        {11, char(139)}, {12, 23},       {28, char(156)},
    {29, char(157)}, {30, char(158)}, {31, char(159)}, {9, char(137)}, {7, char(135)},
};

// What each byte is shown as: one look-up per byte, where a pass per pair would read the row
// ten times over for every row of every redraw.
struct ShownAs {
    std::array<char, 256> code{};
    constexpr ShownAs() {
        for (int b = 0; b < 256; ++b) code[std::size_t(b)] = char(b);
        for (const Substitution& s : substitutions)
            code[static_cast<unsigned char>(s.recordByte)] = s.shownAs;
    }
};
constexpr ShownAs shownAs;

}  // namespace

std::string shownAsInWindow(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) c = shownAs.code[static_cast<unsigned char>(c)];
    return shown;
}

}  // namespace recpad
