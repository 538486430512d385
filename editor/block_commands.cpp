// Ctrl-K and its second key. The transfer copies the data file to a new file, leaving out every
// record that is the deleted-record marker, and goes back to editing.
#include "editor/block_commands.h"

#include <string>

#include "base/errors.h"
#include "base/program_end.h"
#include "editor/page_buffer.h"
#include "editor/status_area.h"
#include "files/record_copy.h"
#include "files/record_file.h"
#include "files/transfer_target.h"

namespace recpad {

namespace {

char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void printFromTo(Editor& ed) {
    Console& console = ed.console;
    console.printText("From ");
    console.printText(ed.state.fileName);
    console.printText(" to ");
    console.printText(ed.state.targetName, true);
}

// Keys other than Y and N, in either case, are dropped.
char askOverwrite(Editor& ed) {
    Console& console = ed.console;
    console.bell();
    console.printText("Warning! ");
    console.printText(ed.state.targetName);
    console.printText(" exists!", true);
    console.printText("Overwrite it? (Y/N): ");
    for (;;) {
        std::string key = waitForKey(console);
        char answer = key.size() == 1 ? upperCase(key[0]) : '\0';
        if (answer == 'Y' || answer == 'N') {
            ed.state.recordLengthText = std::string(1, answer);
            return answer;
        }
    }
}

// Opens the copy, asking first when the target holds anything. False: the user kept it. The
// old target stays as it is until the copy takes its name.
bool openEmptyTarget(Editor& ed, TransferTarget& target) {
    // The data file itself is asked about without being opened, and Y never replaces it.
    if (namesOpenRecordFile(ed.state.targetName)) {
        if (askOverwrite(ed) == 'N') return false;
        failWithError(error::alreadyOpen);
    }
    if (target.existingLength() != 0 && askOverwrite(ed) == 'N') return false;
    target.open(ed.state.recordLength);
    return true;
}

// Once per block of the copy: Esc or Ctrl-C stops it before the block is written, so the target
// keeps the whole records of the blocks before. The progress number, every tenth record read,
// goes into the screen only when the terminal takes a frame, since it would see no other.
bool showProgress(void* context, const CopyProgress& reached) {
    auto& ed = *static_cast<Editor*>(context);
    Console& console = ed.console;
    if (console.cancelKeyTyped()) return false;
    if (reached.read >= 10 && console.frameDue()) {
        console.moveCursor(totalsRow, progressColumnFor(ed.state.recordCount));
        console.printNumber(int32_t(reached.read / 10 * 10));
    }
    return true;
}

// False when the user cancelled the copy.
bool copyRecords(Editor& ed, RecordFile& copy) {
    EditorState& st = ed.state;
    st.transferredCount = 0;
    const CopyProgress done =
        copyKeptRecords(ed.dataFile, copy, st.recordCount, deletedByte, showProgress, &ed);
    st.transferredCount = int32_t(done.written);
    return done.read == st.recordCount;
}

void reportTransfer(Editor& ed, bool complete) {
    Console& console = ed.console;
    console.clearRegion();
    printFromTo(ed);
    if (complete) {
        console.printNumber(ed.state.recordCount);
        console.printText("records input. ");
    } else {
        console.printText("Transfer cancelled:");
    }
    console.printNumber(ed.state.transferredCount);
    console.printText("records transferred.", true);
    console.printText("Press any key to continue: ");
    ed.state.lastKey = waitForKey(console);
}

}  // namespace

char readSecondKey(Editor& ed) {
    auto k = static_cast<unsigned char>(waitForKey(ed.console)[0]);
    if (k < 32) k = static_cast<unsigned char>(k + 64);
    ed.state.lastKey = std::string(1, upperCase(char(k)));
    return ed.state.lastKey[0];
}

void blockCommand(Editor& ed) {
    readSecondKey(ed);
    // Any other key, an extended one included (it yields '@'), ends the turn.
    if (ed.state.lastKey == "Q") quitEditing(ed);
    // Nothing of a read-only session is to be written: Done ends as Quit does.
    if (ed.state.lastKey == "D" && ed.readOnly) quitEditing(ed);
    if (ed.state.lastKey == "D") finishEditing(ed);
    if (ed.state.lastKey == "T") transferRecords(ed);
}

void quitEditing(Editor& ed) {
    RecordFile::closeAll();
    ed.console.clearScreen();
    throw ProgramEnd{ProgramEnd::Kind::normal};
}

void finishEditing(Editor& ed) {
    // Refused with nothing to write as well: the user who finishes means to leave the edits
    // under the file's name, and must hear that they are not there.
    if (!fileStillNamed(ed)) return;
    flushPage(ed, false);
    RecordFile::closeAll();
    ed.console.clearScreen();
    throw ProgramEnd{ProgramEnd::Kind::normal};
}

void transferRecords(Editor& ed) {
    Console& console = ed.console;
    // The copy reads the data file, so the page reaches it first; the flags stay set. That
    // holds when the file's name leads elsewhere now as well: the open file is the one the
    // copy reads, and copying it is how the user saves the edits then.
    flushPage(ed, false);
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    console.printText("Transfer to file name: ");
    ed.state.targetName = console.readLine("");
    TransferTarget target(ed.state.targetName);
    if (ed.state.targetName.empty() || !openEmptyTarget(ed, target)) {
        leaveDialogue(ed);
        return;
    }
    printFromTo(ed);
    console.moveCursor(totalsRow, 1);
    console.printNumber(ed.state.recordCount);
    console.printText("records.  Transferring record #: ");
    const bool complete = copyRecords(ed, target.copy());
    target.finish();
    reportTransfer(ed, complete);
    leaveDialogue(ed);
}

}  // namespace recpad
