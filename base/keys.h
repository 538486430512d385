// Keys: the PC key texts the program works with (one byte, or 0 and a scan code).
#pragma once

#include <string>
#include <string_view>

namespace recpad {

namespace scan {
inline constexpr unsigned char shiftTab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgUp = 73,
                               left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                               del = 83, ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117,
                               ctrlPgDn = 118, ctrlPgUp = 132, f11 = 133, f12 = 134;
}

// The control bytes the program names, each once: as keys (Ctrl with a letter is the letter's
// code less 64) and as the codes the console acts on when it prints them.
namespace control {
inline constexpr unsigned char breakKey = 3, bell = 7, backspace = 8, tab = 9, lineFeed = 10,
                               home = 11, clear = 12, enter = 13, escape = 27, right = 28,
                               left = 29, up = 30, down = 31;
inline constexpr unsigned char carriageReturn = enter;
// Ctrl plus a letter: ctrl('K') is 11.
constexpr unsigned char ctrl(char letter) {
    return static_cast<unsigned char>(letter & 0x1f);
}
}  // namespace control

// The key text of an extended key.
inline std::string extendedKey(unsigned char scanCode) {
    return std::string{'\0', char(scanCode)};
}

// A glyph key: a control byte (1-31) typed as the glyph that shows it, a UTF-8 character from
// the keyboard or a paste. It is always a typed character, never a command. Its text is three
// bytes, 0, 0 and the byte: being neither one byte nor two, it cannot be mistaken for a control
// key or an extended key, and code that knows only those passes it by as an unbound key (a
// prefix reading key[0] sees 0, as for any extended key). Glyphs of bytes from 32 on decode to
// plain one-byte keys: none of those bytes is a command.
inline std::string glyphKey(unsigned char byte) {
    return std::string{'\0', '\0', char(byte)};
}
inline bool isGlyphKey(std::string_view key) {
    return key.size() == 3 && key[0] == '\0' && key[1] == '\0';
}
// The byte a glyph key types.
inline unsigned char glyphKeyByte(std::string_view key) {
    return static_cast<unsigned char>(key[2]);
}

}  // namespace recpad
