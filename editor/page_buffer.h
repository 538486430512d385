// The twenty rows between the data file and the window.
#pragma once

#include <string>

#include "editor/editor.h"

namespace recpad {

std::string fitToRecord(const std::string& text, int32_t recordLength);
std::string pastEndText(int32_t recordLength);  // "PAST EOF" fitted to the record length
void loadPage(Editor& ed);
void flushPage(Editor& ed, bool clearFlags);
void shiftPageForward(Editor& ed);
void shiftPageBack(Editor& ed);
// A row of the wrong length about to leave the page: fitted to the record now, with the undo
// history told, so that undoing its changes still gives back every byte.
void fitLeavingRow(Editor& ed, int row);
int checkLineLengths(Editor& ed);  // first row of the wrong length, or 0
void reportWrongLength(Editor& ed, int row);

}  // namespace recpad
