// STUB
#include "console/glyphs.h"

namespace recpad {

// Maps bytes to characters one to one by value; going back, codes of 128 and above give -1.
char32_t glyphOf(unsigned char b) { return b; }
std::string glyphUtf8(unsigned char b) { return std::string(1, char(b)); }
int byteForGlyph(char32_t c) { return c < 128 ? int(c) : -1; }
std::string systemFileName(std::string_view n) { return std::string(n); }

}  // namespace recpad
