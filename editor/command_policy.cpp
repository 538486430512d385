#include "editor/command_policy.h"

#include "editor/block_commands.h"
#include "editor/status_area.h"
#include "editor/undo.h"

namespace recpad {

namespace {

// The bell and "READ ONLY" in the message field, the cursor back in place.
void refuseReadOnly(Editor& ed) {
    ed.console.bell();
    blankMessageField(ed);
    ed.console.moveCursor(messageRow, messageColumn);
    ed.console.printText("READ ONLY");
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
}

}  // namespace

void runHandler(Editor& ed, const Command& c) {
    if (ed.readOnly && c.readOnly == ReadOnly::refused) {
        refuseReadOnly(ed);
        return;
    }
    if (ed.readOnly && c.readOnly == ReadOnly::quits) quitEditing(ed);
    if (c.undoKind != nullptr)
        recordEdit(ed, c.handler, c.undoKind);
    else
        c.handler(ed);
}

}  // namespace recpad
