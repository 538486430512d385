#include "editor/search_progress.h"

#include <algorithm>

namespace recpad {

SearchProgress::SearchProgress(Editor& e, std::string_view shownWord)
    : ed(e), word(shownWord), due(Clock::now() + std::chrono::milliseconds(250)) {}

bool SearchProgress::goOn(int64_t reached) {
    if (ed.console.cancelKeyTyped()) return false;
    const Clock::time_point now = Clock::now();
    if (now < due) return true;
    due = now + std::chrono::milliseconds(100);
    const int64_t count = std::max<int32_t>(ed.state.recordCount, 1);
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText(word);
    ed.console.printNumber(int32_t(reached));
    ed.console.printText(std::to_string(reached * 100 / count) + "%   ");
    return true;
}

}  // namespace recpad
