// STUB
#include "editor/block_commands.h"
#include "console/program_end.h"

namespace recpad {

void blockCommand(Editor&) {}
void quitEditing(Editor&) { throw ProgramEnd{}; }
void finishEditing(Editor&) { throw ProgramEnd{}; }
void transferRecords(Editor&) {}

}  // namespace recpad
