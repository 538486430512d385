// The code the window shows in place of each byte the console would act on (bell, tab, line
// feed, home, clear screen, carriage return and the four cursor moves), written out here as the
// substitution list, in its order, apart from the program's own table: a wrong entry there
// shows as a cell that differs from these.
#pragma once

namespace recpad::support {

struct DisplayCode {
    unsigned char recordByte;
    unsigned char shown;
};

inline constexpr DisplayCode displayCodes[] = {
    {13, 27},  {10, 25},  {11, 139}, {12, 23}, {28, 156},
    {29, 157}, {30, 158}, {31, 159}, {9, 137}, {7, 135},
};

// The byte a window cell shows for a record byte.
inline unsigned char displayCode(unsigned char byte) {
    for (const DisplayCode& d : displayCodes)
        if (d.recordByte == byte) return d.shown;
    return byte;
}

}  // namespace recpad::support
