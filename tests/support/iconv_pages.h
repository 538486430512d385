// glibc's iconv as the tests' oracle of the code pages: its name for each of recpad's pages, and
// what it makes of one byte.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace recpad::support {

inline std::string iconvName(std::string_view name) {
    if (name == "1252") return "CP1252";
    if (name == "8859-1") return "ISO-8859-1";
    return "IBM" + std::string(name);
}

// The character of one byte by a converter to UTF-32BE, or `refused` when iconv refuses it.
inline char32_t iconvCharacter(iconv_t cd, unsigned char byte, char32_t refused) {
    char in[1] = {char(byte)};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || outLeft != 0)
        return refused;
    return char32_t(out[0]) << 24 | char32_t(out[1]) << 16 | char32_t(out[2]) << 8 | out[3];
}

}  // namespace recpad::support
