// Keys for key scripts, as the program reads them: one byte, or 0 and the PC scan code of an
// extended key. The scan codes are written out here once, apart from the program's own names,
// so that a wrong code in the program fails the tests instead of being used by both sides.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"

namespace recpad::support {

// The PC keyboard's scan codes of the keys that have no character.
namespace pcScan {
inline constexpr unsigned char shiftTab = 15, f1 = 59, f10 = 68, home = 71, up = 72, pgUp = 73,
                               left = 75, right = 77, end = 79, down = 80, pgDn = 81, ins = 82,
                               del = 83, ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117,
                               ctrlPgDn = 118, ctrlPgUp = 132, f11 = 133, f12 = 134;
}  // namespace pcScan

// The key text of an extended key: 0 and its scan code.
inline std::string extended(unsigned char scanCode) {
    return std::string{'\0', char(scanCode)};
}

namespace key {
inline const std::string home = extended(pcScan::home), end = extended(pcScan::end),
                         left = extended(pcScan::left), right = extended(pcScan::right),
                         up = extended(pcScan::up), down = extended(pcScan::down),
                         pgUp = extended(pcScan::pgUp), pgDn = extended(pcScan::pgDn),
                         ctrlPgUp = extended(pcScan::ctrlPgUp),
                         ctrlPgDn = extended(pcScan::ctrlPgDn), ins = extended(pcScan::ins),
                         del = extended(pcScan::del), shiftTab = extended(pcScan::shiftTab),
                         ctrlLeft = extended(pcScan::ctrlLeft),
                         ctrlRight = extended(pcScan::ctrlRight),
                         ctrlEnd = extended(pcScan::ctrlEnd), f1 = extended(pcScan::f1),
                         f12 = extended(pcScan::f12);
// The control keys by the program's own names of the bytes, which are no table of its own.
inline const std::string enter(1, char(control::enter)), esc(1, char(control::escape)),
    tab(1, char(control::tab)), backspace(1, char(control::backspace));
// Ctrl plus a letter: ctrl('C') is the byte 3.
inline std::string ctrl(char letter) {
    return std::string(1, char(control::ctrl(letter)));
}
}  // namespace key

// A list of keys, built from repeats and pieces: seq({rep(key::right, 2), {"X"}}).
using Keys = std::vector<std::string>;

inline Keys rep(const std::string& k, int n) {
    return Keys(std::size_t(n), k);
}

// A key for each character of `text`, as typed.
inline Keys typed(std::string_view text) {
    Keys k;
    for (char c : text) k.emplace_back(1, c);
    return k;
}

inline Keys seq(std::initializer_list<Keys> parts) {
    Keys all;
    for (const Keys& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

}  // namespace recpad::support
