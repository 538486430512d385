// Ctrl-Q N and Ctrl-Q P, and the field under the cursor in the status area, with --layout.
#pragma once

#include "editor/editor.h"

namespace recpad {

void nextField(Editor& ed);
void previousField(Editor& ed);
// The name and column range of the field under the cursor (blank in a gap), once a turn.
void showField(Editor& ed);

}  // namespace recpad
