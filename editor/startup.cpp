// STUB
#include "editor/startup.h"
#include "console/program_end.h"

namespace recpad {

ExtendedKeys buildExtendedKeys() { return {}; }
void selectFile(Editor&) {}
void chooseRecordLength(Editor&) {}
void listCandidateLengths(Editor&) {}
OpenResult openForEditing(Editor&) { return OpenResult::edit; }
OpenResult warnPartialRecord(Editor&) { return OpenResult::edit; }
void runProgram(Editor&) { throw ProgramEnd{}; }

}  // namespace recpad
