// Keys for key scripts, as the program reads them: a byte, an extended key by its PC scan
// code, or a typed character. The scan codes are written out here once, apart from the program's
// own names, so that a wrong code in the program fails the tests instead of being used by both
// sides.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"
#include "text/glyphs.h"

namespace recpad {

// Keys in the messages of failed checks by their names.
inline void PrintTo(Key key, std::ostream* out) {
    *out << keyName(key);
}

}  // namespace recpad

namespace recpad::support {

// The PC keyboard's scan codes of the keys that have no character.
namespace pcScan {
inline constexpr unsigned char shiftTab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgUp = 73,
                               left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                               del = 83, ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117,
                               ctrlPgDn = 118, ctrlPgUp = 132, f11 = 133, f12 = 134;
}  // namespace pcScan

namespace key {
inline constexpr Key home = Key::extended(pcScan::home), end = Key::extended(pcScan::end),
                     left = Key::extended(pcScan::left), right = Key::extended(pcScan::right),
                     up = Key::extended(pcScan::up), down = Key::extended(pcScan::down),
                     pgUp = Key::extended(pcScan::pgUp), pgDn = Key::extended(pcScan::pgDn),
                     ctrlPgUp = Key::extended(pcScan::ctrlPgUp),
                     ctrlPgDn = Key::extended(pcScan::ctrlPgDn), ins = Key::extended(pcScan::ins),
                     del = Key::extended(pcScan::del), shiftTab = Key::extended(pcScan::shiftTab),
                     ctrlLeft = Key::extended(pcScan::ctrlLeft),
                     ctrlRight = Key::extended(pcScan::ctrlRight),
                     ctrlEnd = Key::extended(pcScan::ctrlEnd), f1 = Key::extended(pcScan::f1),
                     f12 = Key::extended(pcScan::f12);
// The control keys by the program's own names of the bytes, which are no table of its own.
inline constexpr Key enter = Key::byte(control::enter), esc = Key::byte(control::escape),
                     tab = Key::byte(control::tab), backspace = Key::byte(control::backspace);
// Ctrl plus a letter: ctrl('C') is the byte 3.
constexpr Key ctrl(char letter) {
    return Key::byte(control::ctrl(letter));
}
// A typed character, as the keyboard gives a UTF-8 one.
constexpr Key character(char32_t c) {
    return Key::typed(c);
}
// The typed character of a byte's CP437 glyph, as pasting it gives it.
inline Key glyph(unsigned char byte) {
    return Key::typed(glyphOf(byte));
}
}  // namespace key

// A key of a script: a key, or a text of one byte as typed ("X").
struct ScriptKey : Key {
    constexpr ScriptKey(Key k) : Key(k) {}  // NOLINT(google-explicit-constructor)
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr ScriptKey(const char* text) : Key(Key::byte(static_cast<unsigned char>(text[0]))) {}
};

// The answer to the partial-record warning that edits the file anyway.
inline constexpr const char* editAnyway = "C";

// A list of keys, built from repeats and pieces: seq({rep(key::right, 2), {"X"}}).
using Keys = std::vector<ScriptKey>;

inline Keys rep(ScriptKey k, int n) {
    return Keys(std::size_t(n), k);
}

// A key for each byte of `text`, as typed.
inline Keys typed(std::string_view text) {
    Keys k;
    for (char c : text) k.emplace_back(Key::byte(static_cast<unsigned char>(c)));
    return k;
}

inline Keys seq(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace recpad::support
