// The end as the user sees it: the error report and the closing dialogue.
#include "console/screen/closing.h"

#include <chrono>
#include <thread>

namespace recpad {

namespace {

void closingDialogue(Console& console) {
    console.newLine();
    console.printText("Hit any key to return to system");
    if (console.terminal) {
        console.terminal.present(console);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    console.discardPendingKeys();
    try {
        while (console.pollKey().empty()) {
        }
    } catch (const ProgramEnd& stop) {
        // The end of input, or a signal, ends the wait: the program is ending anyway.
        if (stop.kind != ProgramEnd::Kind::inputEnded && stop.kind != ProgramEnd::Kind::signal)
            throw;
    }
    console.newLine();
}

}  // namespace

// A finishing command ends with the screen as it left it, and a signal from outside ends at
// once: only a break, the end of input (which ends as a break does) and an error hold the
// user with the closing dialogue.
void finishProgram(Console& console, const ProgramEnd& end) {
    if (end.kind == ProgramEnd::Kind::error) {
        console.newLine();
        console.printText(errorReport(end), true);
    }
    const bool heldUp = end.kind == ProgramEnd::Kind::breakKey ||
                        end.kind == ProgramEnd::Kind::inputEnded ||
                        end.kind == ProgramEnd::Kind::error;
    if (heldUp && console.interactive) closingDialogue(console);
}

}  // namespace recpad
