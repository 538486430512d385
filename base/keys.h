// Keys: the value the key decoder makes of what was typed, and the PC names of its codes.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace recpad {

namespace scan {
inline constexpr unsigned char shiftTab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgUp = 73,
                               left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                               del = 83, ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117,
                               ctrlPgDn = 118, ctrlPgUp = 132, f11 = 133, f12 = 134;
// Ctrl-@: the PC gives it as an extended key, so that a key of the byte 0 cannot arise.
inline constexpr unsigned char ctrlAt = 3;
}  // namespace scan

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

// One key: a byte (a printable one, or a control key), an extended key by its PC scan code, or
// a typed character by its Unicode code point. A typed character is a UTF-8 character from the
// keyboard or anything of a paste but printable ASCII: always text, never a command, so that
// the glyph of a control byte pasted into a record is typed and never runs that byte's command.
// Where it lands, the code page in use says which byte it is.
struct Key {
    enum class Kind : uint8_t { none, byte, extended, character };
    Kind kind = Kind::none;
    unsigned char code = 0;  // the byte, or the scan code
    char32_t character = 0;  // the code point of a typed character

    static constexpr Key byte(unsigned char b) { return {Kind::byte, b, 0}; }
    static constexpr Key extended(unsigned char scanCode) { return {Kind::extended, scanCode, 0}; }
    static constexpr Key typed(char32_t c) { return {Kind::character, 0, c}; }

    constexpr bool empty() const { return kind == Kind::none; }
    constexpr bool isByte() const { return kind == Kind::byte; }
    constexpr bool isExtended() const { return kind == Kind::extended; }
    constexpr bool isCharacter() const { return kind == Kind::character; }
    constexpr bool isControl() const { return kind == Kind::byte && code < ' '; }
    constexpr bool operator==(const Key&) const = default;
};
static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) <= 8, "a key is copied freely");

// The keyboard's name of a key, as the manual and the help screen write it: "Ctrl-K", "PgDn",
// "Esc", "A".
std::string keyName(Key key);

}  // namespace recpad
