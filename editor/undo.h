// Undo and redo of the changes to rows, whether or not they have reached the file.
#pragma once

#include "editor/editor.h"

namespace recpad {

// Runs an edit of the current row and keeps what it changed in the history, as `kind`.
void recordEdit(Editor& ed, void (*edit)(Editor&), const char* kind);
void undoChange(Editor& ed);
void redoChange(Editor& ed);

}  // namespace recpad
