// STUB
#include "console/terminal.h"

namespace recpad {

// Touches no terminal: start and readInput return false, so isTerminal() stays false and input
// reads as ended at once.
bool Terminal::start() { return false; }
void Terminal::restore() {}
void Terminal::present(const Console&) {}
void Terminal::presentIfDue(const Console&) {}
void Terminal::ringBell() {}
bool Terminal::readInput(Console&) { return false; }
void Terminal::discardInput(Console&) {}

}  // namespace recpad
