// Ctrl-K and its second key. The transfer copies the data file to a new file, leaving out every
// record that is the deleted-record marker, and goes back to editing.
#include "editor/block_commands.h"

#include <cstring>
#include <string>
#include <string_view>

#include "console/program_end.h"
#include "console/record_file.h"
#include "editor/page_buffer.h"
#include "editor/status_area.h"

namespace recpad {

namespace {

std::string waitForKey(Console& console) {
    std::string key;
    while (key.empty()) key = console.pollKey();
    return key;
}

char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void backToEditing(Editor& ed) {
    ed.console.clearRegion();
    ed.console.resetScrollRegion();
    drawStatusArea(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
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

// Opens the target empty, asking first when it holds anything. False: the user kept it.
bool openEmptyTarget(Editor& ed, RecordFile& target) {
    target.openRecords(ed.state.targetName, ed.state.recordLength);
    if (target.fileLength() == 0) return true;
    char answer = askOverwrite(ed);
    target.close();
    if (answer == 'N') return false;
    // Refuses the data file under any of its names (error 55), so it is never emptied.
    emptyFile(ed.state.targetName);
    target.openRecords(ed.state.targetName, ed.state.recordLength);
    return true;
}

// The copy runs once per record of files of millions of records, so it works on the data
// file's read-ahead block in place: each run of kept records reaches the target's write-behind
// block in one piece, and nothing in the loop allocates.
void copyRecords(Editor& ed, RecordFile& target) {
    EditorState& st = ed.state;
    RecordFile& source = ed.dataFile;
    const std::size_t length = std::size_t(st.recordLength);
    const std::string marker(length, char(deletedByte));
    const char markerByte = marker[0];
    target.setWriteBehind(true);
    st.transferredCount = 0;
    // Counted in 64 bits so that a last record number of 2147483647 ends the loop.
    for (int64_t n = 1; n <= st.recordCount;) {
        const std::string_view block =
            source.readRecords(int32_t(n), int32_t(st.recordCount - n + 1));
        const auto records = int32_t(block.size() / length);
        int32_t handed = 0;  // the block's records before this one have gone to the target
        auto handOn = [&](int32_t upTo) {
            if (upTo == handed) return;
            target.writeRecords(st.transferredCount + 1, block.data() + handed * length,
                                upTo - handed);
            st.transferredCount += upTo - handed;
            handed = upTo;
        };
        for (int32_t i = 0; i < records; ++i, ++n) {
            const char* at = block.data() + i * length;
            // Most records differ from the marker in their first byte.
            if (at[0] == markerByte && std::memcmp(at, marker.data(), length) == 0) {
                handOn(i);
                handed = i + 1;
            }
            if (n % 10 == 0) {
                ed.console.moveCursor(24, 41);
                ed.console.printNumber(int32_t(n));
            }
        }
        handOn(records);
    }
}

void reportTransfer(Editor& ed) {
    Console& console = ed.console;
    console.clearRegion();
    printFromTo(ed);
    console.printNumber(ed.state.recordCount);
    console.printText("records input. ");
    console.printNumber(ed.state.transferredCount);
    console.printText("records transferred.", true);
    console.printText("Press any key to continue: ");
    ed.state.lastKey = waitForKey(console);
}

}  // namespace

void blockCommand(Editor& ed) {
    auto k = static_cast<unsigned char>(waitForKey(ed.console)[0]);
    if (k < 32) k = static_cast<unsigned char>(k + 64);
    ed.state.lastKey = std::string(1, upperCase(char(k)));
    // Any other key, an extended one included (it yields '@'), ends the turn.
    if (ed.state.lastKey == "Q") quitEditing(ed);
    if (ed.state.lastKey == "D") finishEditing(ed);
    if (ed.state.lastKey == "T") transferRecords(ed);
}

void quitEditing(Editor& ed) {
    RecordFile::closeAll();
    ed.console.clearScreen();
    throw ProgramEnd{ProgramEnd::Kind::normal};
}

void finishEditing(Editor& ed) {
    flushPage(ed, false);
    RecordFile::closeAll();
    ed.console.clearScreen();
    throw ProgramEnd{ProgramEnd::Kind::normal};
}

void transferRecords(Editor& ed) {
    Console& console = ed.console;
    // The copy reads the data file, so the page reaches it first; the flags stay set.
    flushPage(ed, false);
    console.setScrollRegion(22, 24);
    console.clearRegion();
    console.printText("Transfer to file name: ");
    ed.state.targetName = console.readLine("");
    RecordFile target;
    if (ed.state.targetName.empty() || !openEmptyTarget(ed, target)) {
        backToEditing(ed);
        return;
    }
    printFromTo(ed);
    console.moveCursor(24, 1);
    console.printNumber(ed.state.recordCount);
    console.printText("records.  Transferring record #: ");
    copyRecords(ed, target);
    target.close();
    reportTransfer(ed);
    backToEditing(ed);
}

}  // namespace recpad
