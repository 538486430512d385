// The display codes a record's bytes are shown by in code page 437: the bytes the console
// would act on (Enter, the line feed, the bell, ...) become the codes of their look-alikes, so
// that each takes one cell.
#pragma once

#include <string>
#include <string_view>

namespace recpad {

std::string shownAsInWindow(std::string_view text);

}  // namespace recpad
