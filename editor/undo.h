// Undo and redo of the changes to rows, whether or not they have reached the file.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor.h"

namespace recpad {

// Runs an edit of the current row and keeps what it changed in the history, as `kind`.
void recordEdit(Editor& ed, void (*edit)(Editor&), const char* kind);
// A row and the cursor before an edit of it.
struct EditStart {
    std::string before;
    bool flagBefore = false;
    int32_t leftColumn = 1, cursorColumn = 1;
};
EditStart startEdit(const Editor& ed, int row);
// Keeps the edit of window row `row` made since `start` in the history as `kind`.
void keepRowEdit(Editor& ed, int row, const EditStart& start, const char* kind);
// Keeps a change of many records, their patches packed (record_patches.h), as one step.
void keepManyRecords(Editor& ed, std::string patches, const char* kind);
void undoChange(Editor& ed);
void redoChange(Editor& ed);

}  // namespace recpad
