// STUB
#include "editor/command_loop.h"

namespace recpad {

void startEditor(Editor&) {}
void commandLoop(Editor&) {}
void mapControlKey(Editor&) {}
void dispatchKey(Editor&) {}
void returnToLengthPrompt(Editor&) {}

}  // namespace recpad
