// Code page 437: the glyph of each byte, and the two borders where text leaves CP437 bytes,
// the terminal (UTF-8 glyphs) and the file system (UTF-8 names).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace recpad {

// The Unicode character drawn for a byte: 0x00 and 0xFF a blank, 0x01 U+263A, 0x7F U+2302, ...
char32_t glyphOf(unsigned char byte);
// UTF-8 of glyphOf(byte).
std::string glyphUtf8(unsigned char byte);
// UTF-8 of any character of the Basic Multilingual Plane.
std::string utf8Of(char32_t character);
// The character the UTF-8 of `text` holds at `at`, which moves past it. A byte that starts no
// whole character (a stray continuation, a cut or overlong sequence) is taken alone as U+FFFD.
char32_t readUtf8(std::string_view text, std::size_t& at);
// The CP437 byte whose glyph is this character, or -1 when it has none.
int byteForGlyph(char32_t character);
// A file name for the system call: bytes below 128 as they are, from 128 on the UTF-8 of their
// CP437 character.
std::string systemFileName(std::string_view cp437Name);
// The other way, for a name the system gave (a command-line argument): the CP437 name whose
// systemFileName it is, or nothing when no such name exists (a character without a glyph, or
// bytes that are no UTF-8).
std::optional<std::string> cp437FileName(std::string_view systemName);

// The lower-case byte of a CP437 letter that has both cases (A-Z, and such as Ä, É, Ñ, Σ);
// every other byte is itself.
unsigned char lowerCase(unsigned char byte);

}  // namespace recpad
