/*
 * Makes screen rows and raw bytes comparable and readable in test failures.
 */
#include "tests/support/text.h"

namespace recpad::support {

std::string trimmed(std::string text) {
    // In a text of blanks npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace recpad::support
