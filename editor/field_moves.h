// Ctrl-Q N and Ctrl-Q P, and the field under the cursor in the status area, with --layout.
#pragma once

#include "editor/editor.h"

namespace recpad {

void nextField(Editor& ed);
void previousField(Editor& ed);
// The name and column range of the field under the cursor (blank in a gap), once a turn; with a
// copybook its value too.
void showField(Editor& ed);
// The elementary field holding the cursor's record column, or null in a gap.
const Field* fieldUnderCursor(Editor& ed);

}  // namespace recpad
