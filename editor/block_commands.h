// The ways out of the editing screen: Ctrl-K's quit, finish and the transfer without deleted
// records, and Ctrl-B back to the record-length question.
#pragma once

#include "editor/editor.h"

namespace recpad {

[[noreturn]] void quitEditing(Editor& ed);
// Writes the page and ends; refused while the data file's name leads elsewhere (Ctrl-K Q
// still ends, and the transfer can still copy what the open file holds).
void finishEditing(Editor& ed);
void transferRecords(Editor& ed);
void returnToLengthPrompt(Editor& ed);

}  // namespace recpad
