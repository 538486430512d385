// The editor start and the command loop: one turn per key.
#pragma once

#include "editor/editor.h"

namespace recpad {

void startEditor(Editor& ed);
void commandLoop(Editor& ed);
void mapControlKey(Editor& ed);
void dispatchKey(Editor& ed);
void returnToLengthPrompt(Editor& ed);

}  // namespace recpad
