// The twenty rows between the data file and the window.
#pragma once

#include <string>

#include "editor/editor.h"
#include "records/record_text.h"

namespace recpad {

void loadPage(Editor& ed);
void flushPage(Editor& ed, bool clearFlags);
void shiftPageForward(Editor& ed);
void shiftPageBack(Editor& ed);
// A row of the wrong length about to leave the page: fitted to the record now, with the undo
// history told, so that undoing its changes still gives back every byte.
void fitLeavingRow(Editor& ed, int row);
int checkLineLengths(Editor& ed);  // first row of the wrong length, or 0
void reportWrongLength(Editor& ed, int row);

// The rows a move takes out of the page: all twenty, row 1 (a line down from the bottom row) or
// row 20 (a line up from the top row).
enum class Leaving { page, firstRow, lastRow };
// Before rows are written to the data file: true when the file's name still leads to the file
// that is open. Otherwise another program has renamed a file over it or removed it, and a write
// would go where nobody can find it: refused as a wrong length is, with the bell and FILE
// REPLACED or FILE REMOVED in the message field, the cursor where it was, and false.
bool fileStillNamed(Editor& ed);
// The same check for a move, made only when a row it takes out of the page is to be written.
bool leavingRowsMayBeWritten(Editor& ed, Leaving leaving);

}  // namespace recpad
