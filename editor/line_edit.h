// Changing the text of the current row, the mode switch, literal entry and the code display.
#pragma once

#include "editor/editor.h"

namespace recpad {

// The key in lastKey typed into the row: a byte from the blank up, or a typed character, as
// the byte of the code page that shows it. A character the page has no byte for is dropped
// with the bell, so that a paste cannot go on shifted without a sound.
void typeCharacter(Editor& ed);
// After Ctrl-P: the key in lastKey as it is, a control byte, or 0 and a scan code.
void typeLiteral(Editor& ed);
void deleteAtCursor(Editor& ed);
void deleteBeforeCursor(Editor& ed);
void toggleInsertMode(Editor& ed);
void armLiteralNext(Editor& ed);
void markRecordDeleted(Editor& ed);
void showCharacterCode(Editor& ed);

}  // namespace recpad
