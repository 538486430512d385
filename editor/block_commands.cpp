// Ctrl-K and its second key. The transfer copies the data file to a new file, leaving out every
// record that is the deleted-record marker, and goes back to editing.
#include "editor/block_commands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.h"
#include "console/record_file.h"
#include "editor/page_buffer.h"
#include "editor/status_area.h"

namespace recpad {

namespace {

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
// file's read-ahead block in place: the runs of kept records in it are written to the target
// straight from the block, in as few system calls as the system allows, and the loop
// allocates nothing once it runs.
struct Copy {
    Editor& ed;
    RecordFile& target;
    std::string marker;
    std::string_view block{};  // records of the data file, from the one after record `done`
    int64_t done = 0;          // records read and dealt with
    int32_t handed = 0;        // the block's records before this one are kept or left out
    int untilShown = 10;       // records up to the next whose number is shown
    std::vector<std::string_view> kept{};  // runs of the block's records to be written
};

void handOn(Copy& c, int32_t upTo) {
    if (upTo == c.handed) return;
    const std::size_t length = c.marker.size();
    c.kept.emplace_back(c.block.data() + c.handed * length, (upTo - c.handed) * length);
    c.handed = upTo;
}

void writeKept(Copy& c) {
    int32_t& count = c.ed.state.transferredCount;
    c.target.writeRecords(count + 1, c.kept);
    for (std::string_view run : c.kept) count += int32_t(run.size() / c.marker.size());
    c.kept.clear();
}

// Records [from, to) of the block, of which only the last may be one whose number is shown.
void copyRun(Copy& c, int32_t from, int32_t to) {
    const std::size_t length = c.marker.size();
    const char markerByte = c.marker[0];
    const char* at = c.block.data() + from * length;
    for (int32_t i = from; i < to; ++i, at += length) {
        // Most records differ from the marker in their first byte.
        if (at[0] == markerByte && std::memcmp(at, c.marker.data(), length) == 0) {
            handOn(c, i);
            c.handed = i + 1;
        }
    }
    c.done += to - from;
    c.untilShown -= to - from;
}

void copyBlock(Copy& c) {
    const auto records = int32_t(c.block.size() / c.marker.size());
    c.handed = 0;
    for (int32_t i = 0; i < records;) {
        const int32_t to = std::min(records, i + c.untilShown);
        copyRun(c, i, to);
        i = to;
        if (c.untilShown == 0) {
            c.ed.console.moveCursor(24, 41);
            c.ed.console.printNumber(int32_t(c.done));
            c.untilShown = 10;
        }
    }
    handOn(c, records);
    writeKept(c);
}

void copyRecords(Editor& ed, RecordFile& target) {
    EditorState& st = ed.state;
    Copy c{ed, target, std::string(std::size_t(st.recordLength), char(deletedByte))};
    c.kept.reserve(1024);
    target.setSyncAtClose(false);
    st.transferredCount = 0;
    // Counted in 64 bits so that a last record number of 2147483647 ends the loop.
    while (c.done < st.recordCount) {
        const auto next = int32_t(c.done + 1);
        c.block = ed.dataFile.readRecords(next, int32_t(st.recordCount - c.done));
        copyBlock(c);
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
