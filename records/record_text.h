// A record's text as the editor holds it: fitted to the record length, and the text of a row
// past the end of the file.
#pragma once

#include <cstdint>
#include <string>

namespace recpad {

std::string fitToRecord(const std::string& text, int32_t recordLength);
// "PAST EOF" fitted to the record length, as the bytes that show it in the code page.
std::string pastEndText(int32_t recordLength, int codePage = 0);

}  // namespace recpad
