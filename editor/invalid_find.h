// Ctrl-Q I: the next value of the copybook that the bytes cannot hold.
#pragma once

#include "editor/editor.h"

namespace recpad {

// From the cursor's field on (past it when the last Ctrl-Q I landed there), the page's rows as
// they stand and then the file, each record by the items of its type: lands on the first column
// of the first invalid value, its reason in the message field. A long search shows its progress
// and stops at Esc or Ctrl-C. Without a copybook, the bell and why.
void findInvalidValue(Editor& ed);

}  // namespace recpad
