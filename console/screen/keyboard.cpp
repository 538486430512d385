// Key input: the keys waiting, and the check for a cancel during long work.
#include <algorithm>

#include "base/keys.h"
#include "base/program_end.h"
#include "console/screen/console.h"

namespace recpad {

Key Console::pollKey() {
    if (beforePoll) beforePoll();
    if (pendingKeys.empty()) {
        if (!terminal) throw ProgramEnd{ProgramEnd::Kind::inputEnded};
        terminal.present(*this);
        if (!terminal.readInput(*this)) throw ProgramEnd{ProgramEnd::Kind::inputEnded};
        if (pendingKeys.empty()) return {};  // a resize: nothing typed
    }
    const Key key = pendingKeys.front();
    pendingKeys.pop_front();
    return key;
}

void Console::discardPendingKeys() {
    pendingKeys.clear();
    if (terminal) terminal.discardInput(*this);
}

bool Console::cancelKeyTyped() {
    constexpr auto lookEvery = std::chrono::milliseconds(4);
    if (terminal) {
        const auto now = std::chrono::steady_clock::now();
        if (now - keyboardLooked < lookEvery) return false;
        keyboardLooked = now;
        terminal.takeWaitingInput(*this);
    }
    auto cancel = std::find_if(pendingKeys.begin(), pendingKeys.end(), [](Key k) {
        return k == Key::byte(control::escape) || k == Key::byte(control::breakKey);
    });
    if (cancel == pendingKeys.end()) return false;
    pendingKeys.erase(pendingKeys.begin(), cancel + 1);
    return true;
}

}  // namespace recpad
