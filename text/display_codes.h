// The display codes a record's bytes are shown by in code page 437: the bytes the console
// would act on (Enter, the line feed, the bell, ...) become the codes of their look-alikes, so
// that each takes one cell.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace recpad {

// What each byte is shown as; every byte it changes is a control, below 32.
extern const std::array<char, 256> displayCodes;

std::string shownAsInWindow(std::string_view text);

}  // namespace recpad
