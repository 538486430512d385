// STUB
#include "editor/line_edit.h"

namespace recpad {

void typeCharacter(Editor&) {}
void deleteAtCursor(Editor&) {}
void deleteBeforeCursor(Editor&) {}
void toggleInsertMode(Editor&) {}
void armLiteralNext(Editor&) {}
void markRecordDeleted(Editor&) {}
void showCharacterCode(Editor&) {}

}  // namespace recpad
