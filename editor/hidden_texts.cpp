#include "editor/hidden_texts.h"

#include "console/screen/console.h"

namespace recpad {

std::string restoreHidden(HiddenView text) {
    std::string copy(text.size(), ' ');
    for (std::size_t i = 0; i < text.size(); ++i) copy[i] = char(text[i] - 128);
    return copy;
}

void printHidden(Console& console, HiddenView text) {
    console.printText(restoreHidden(text), true);
}

// The left margin is 40 - L/2 - 1 blanks: an odd-length text has one blank more on its right,
// an even-length one two more.
void printHiddenCentred(Console& console, HiddenView text) {
    const std::string copy = restoreHidden(text);
    const int length = int(copy.size());
    if (length < screenColumns) console.tabTo(screenColumns / 2 - length / 2);
    console.printText(copy, true);
}

}  // namespace recpad
