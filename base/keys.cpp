#include "base/keys.h"

#include <cstdio>
#include <iterator>

namespace recpad {

namespace {

struct Named {
    unsigned char code;
    const char* name;
};

constexpr Named extendedNames[] = {
    {scan::home, "Home"},
    {scan::end, "End"},
    {scan::left, "Left"},
    {scan::right, "Right"},
    {scan::up, "Up"},
    {scan::down, "Down"},
    {scan::pgUp, "PgUp"},
    {scan::pgDn, "PgDn"},
    {scan::ctrlPgUp, "Ctrl-PgUp"},
    {scan::ctrlPgDn, "Ctrl-PgDn"},
    {scan::ins, "Ins"},
    {scan::del, "Del"},
    {scan::shiftTab, "Shift-Tab"},
    {scan::ctrlLeft, "Ctrl-Left"},
    {scan::ctrlRight, "Ctrl-Right"},
    {scan::ctrlEnd, "Ctrl-End"},
    {scan::f11, "F11"},
    {scan::f12, "F12"},
    {scan::ctrlAt, "Ctrl-@"},
};

constexpr Named byteNames[] = {
    {control::backspace, "Backspace"},
    {control::tab, "Tab"},
    {control::enter, "Enter"},
    {control::escape, "Esc"},
};

const char* nameIn(const Named* begin, const Named* end, unsigned char code) {
    for (const Named* n = begin; n != end; ++n)
        if (n->code == code) return n->name;
    return nullptr;
}

std::string extendedName(unsigned char code) {
    if (const char* name = nameIn(std::begin(extendedNames), std::end(extendedNames), code))
        return name;
    if (code >= scan::f1 && code <= scan::f10) return "F" + std::to_string(code - scan::f1 + 1);
    return "scan code " + std::to_string(code);
}

std::string byteName(unsigned char code) {
    if (const char* name = nameIn(std::begin(byteNames), std::end(byteNames), code)) return name;
    if (code < ' ') return std::string("Ctrl-") + char(code + '@');
    return std::string(1, char(code));
}

}  // namespace

std::string keyName(Key key) {
    switch (key.kind) {
        case Key::Kind::byte:
            return byteName(key.code);
        case Key::Kind::extended:
            return extendedName(key.code);
        case Key::Kind::character: {
            char text[16];
            std::snprintf(text, sizeof text, "U+%04X", unsigned(key.character));
            return text;
        }
        case Key::Kind::none:
            break;
    }
    return {};
}

}  // namespace recpad
