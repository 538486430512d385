// STUB: key input and line input.
#include "console/console.h"
#include "console/program_end.h"

namespace recpad {

// Serves keys from the front of pendingKeys; an empty queue throws ProgramEnd with inputEnded
// instead of waiting, and readLine returns empty text.
std::string Console::pollKey() {
    if (pendingKeys.empty()) throw ProgramEnd{ProgramEnd::Kind::inputEnded};
    std::string k = pendingKeys.front();
    pendingKeys.pop_front();
    return k;
}
void Console::discardPendingKeys() { pendingKeys.clear(); }
std::string Console::readLine(std::string_view) { return {}; }

}  // namespace recpad
