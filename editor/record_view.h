// Ctrl-Q R: the record under the cursor as its fields, one a row, in place of the window.
#pragma once

#include <span>

#include "editor/command.h"
#include "editor/editor.h"

namespace recpad {

// The view's keys are the window's moves of the table, and Enter runs `value`, each as the
// dispatcher runs its row.
void showRecordView(Editor& ed, std::span<const Command> table, const Command& value);
// Enter in the record view: the new value of its field (ed.valueField), asked on the dialogue
// rows and encoded as the field's program stores it. An edit of the cursor's row, run through
// the dispatcher, which refuses it read-only and keeps it for undo.
void typeFieldValue(Editor& ed);

}  // namespace recpad
