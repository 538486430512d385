// RECPAD_TRACE=FILE: a record of what the program sent to the terminal and of the keys it
// decoded, for seeing what a user's terminal got. Off unless the variable names a file. One
// line each, appended to the file, which is made readable by its owner only:
//   size 25 80         the terminal's rows and columns, at the start and after each resize
//   out \x1B[2J...     one write to the terminal (a frame, the bell, the take-over and the
//                      give-back): printable ASCII as it is, a backslash as \\, any other
//                      byte as \xHH
//   key 00 48          one decoded key in hex: a byte; 0 and a scan code; a typed character
//                      as the CP437 byte of its glyph (0, 0 and the byte below the blank),
//                      or U+ and its code point where code page 437 has none
#pragma once

#include <string>
#include <string_view>

#include "base/keys.h"

namespace recpad {

// A key as its trace line shows it after "key ".
std::string keyTraced(Key key);

class Trace {
  public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Opens the file that RECPAD_TRACE names, if it names one: empty, or why it cannot.
    std::string openFromEnvironment();
    explicit operator bool() const { return fd >= 0; }

    void size(int rows, int columns);
    void output(std::string_view bytes);
    void key(Key key);

  private:
    int fd = -1;
    void line(const std::string& text);
};

// The bytes as a trace line shows them: printable ASCII as it is, others as \xHH.
std::string traceBytes(std::string_view bytes);

}  // namespace recpad
