// What the console shows once the program has ended: the error report, and the closing dialogue.
#pragma once

#include "base/program_end.h"
#include "console/screen/console.h"

namespace recpad {

// The error report, then, after a break or an error, the closing dialogue when the console is
// interactive. Files must already be closed.
void finishProgram(Console& console, const ProgramEnd& end);

}  // namespace recpad
