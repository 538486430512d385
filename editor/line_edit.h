// Changing the text of the current row, the mode switch, literal entry and the code display.
#pragma once

#include "editor/editor.h"

namespace recpad {

// In a read-only session: the bell and "READ ONLY" in the message field, the cursor back in
// place, and true: the command that would change a row does nothing.
bool refusedReadOnly(Editor& ed);

void typeCharacter(Editor& ed);
// A glyph key, its CP437 byte in lastKey: the byte that shows the glyph in the code page, even
// one below the blank.
void typeGlyph(Editor& ed);
void deleteAtCursor(Editor& ed);
void deleteBeforeCursor(Editor& ed);
void toggleInsertMode(Editor& ed);
void armLiteralNext(Editor& ed);
void markRecordDeleted(Editor& ed);
void showCharacterCode(Editor& ed);

}  // namespace recpad
