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

// A row with no byte below 32 is shown as it is: the window looks for one before it looks up.
constexpr bool onlyControlsReplaced() {
    for (const Substitution& s : substitutions)
        if (static_cast<unsigned char>(s.recordByte) >= 32) return false;
    return true;
}
static_assert(onlyControlsReplaced());

// One look-up per byte, where a pass per pair would read the row ten times over for every row
// of every redraw.
constexpr std::array<char, 256> codesOfBytes() {
    std::array<char, 256> code{};
    for (int b = 0; b < 256; ++b) code[std::size_t(b)] = char(b);
    for (const Substitution& s : substitutions)
        code[static_cast<unsigned char>(s.recordByte)] = s.shownAs;
    return code;
}

}  // namespace

const std::array<char, 256> displayCodes = codesOfBytes();

std::string shownAsInWindow(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) c = displayCodes[static_cast<unsigned char>(c)];
    return shown;
}

}  // namespace recpad
