// The editor's context: the editing state, the page buffer, the data file and the console.
// Every handler is a free function over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/keys.h"
#include "console/screen/console.h"
#include "editor/history.h"
#include "editor/screen_layout.h"
#include "files/record_file.h"
#include "records/change.h"
#include "records/copybook.h"
#include "records/find_request.h"
#include "records/layout.h"
#include "records/record_length.h"

namespace recpad {

inline constexpr unsigned char deletedByte = 250;

struct EditorState {
    std::string fileName;          // as typed at the file-name prompt
    int32_t recordLength = 0;      // 1-2048 while editing; the file's length during the dialogue
    std::string recordLengthText;  // last answer at the length prompt; the transfer's Y/N too
    int32_t recordCount = 0;       // whole records, fixed when the file was opened
    int64_t fileLength = 0;        // the data file's bytes, 64-bit: the length dialogue divides it
    int32_t topRecord = 0;         // record shown on window row 1
    int32_t leftColumn = 0;        // record column shown at screen column 1: 1, 41, 81, ...
    int32_t cursorRow = 0;         // 1-20, read back from the console every turn
    int32_t cursorColumn = 0;      // 1-80, read back from the console every turn
    int32_t recordColumn = 0;      // leftColumn + cursorColumn - 1
    int32_t insertMode = 0;        // 1 insert, 0 overtype
    int32_t literalNext = 0;       // 1: the next control key is typed as a character
    Key lastKey;                   // the key being dispatched
    std::string targetName;        // the transfer's target as typed
    int32_t transferredCount = 0;  // records written to the target so far
};

// One row of the window and what undo needs to know of it.
struct PageRow {
    std::string text;
    bool modified = false;  // edited since last filled or written clean
    // For undo: which state of its record the row holds, and which the file holds under it.
    RowState state = 0;
    RowState fileState = 0;
    // A row past the end put back by an undo shows "PAST EOF" again; writing it puts back the
    // bytes the file held there instead.
    std::string restore;
};

struct PageBuffer {
    std::array<PageRow, windowRows> rows;  // window rows 1-20

    std::string& row(int i) { return rows[i - 1].text; }
    bool& flag(int i) { return rows[i - 1].modified; }
    RowState& state(int i) { return rows[i - 1].state; }
    RowState& fileState(int i) { return rows[i - 1].fileState; }
    std::string& restore(int i) { return rows[i - 1].restore; }
};

// Answers to the first two prompts given on the command line; each is used once, as if typed.
struct GivenAnswers {
    std::optional<std::string> fileName;      // CP437 bytes, as a typed name is
    std::optional<std::string> recordLength;  // a number from 1 to 2048, or C
};

// A change as Ctrl-Q A asked for it, kept for Ctrl-L.
struct ChangeOrder {
    ChangeRequest request;
    bool wholeFile = false;      // G: from the first record on
    bool withoutAsking = false;  // N
};

struct Editor {
    explicit Editor(Console& c) : console(c) {}
    Console& console;
    EditorState state;
    PageBuffer page;
    RecordFile dataFile;
    GivenAnswers given;
    History history;
    bool readOnly = false;                  // the data file is opened read-only; no row changes
    bool leavingLoop = false;               // set by Ctrl-B: the command loop returns
    std::optional<FindRequest> lastFind;    // what Ctrl-L finds again
    std::optional<ChangeOrder> lastChange;  // what Ctrl-L changes again
    bool repeatsChange = false;             // the last of the two was the change
    int codePage = 0;                       // records are shown and typed in it; 0 is 437
    Layout layout;  // the fields of a record, from --layout; none without it
    // A copybook of several 01 levels given no LENGTH: the layout is chosen by the length.
    CopybookReading layoutChoices;
    // Room kept from key to key, so that showing the field under the cursor does not allocate.
    std::vector<const Field*> fieldScratch;
    std::string valueScratch;
    const Field* valueField = nullptr;  // the record view's field whose value is typed
    // Record and column where Ctrl-Q I last landed: from there it goes on past that field.
    std::pair<int32_t, int32_t> lastInvalid{0, 0};
};

// The next key. pollKey waits for one itself; it answers nothing after a resize or a signal
// that the console dealt with, and the wait simply goes on.
inline Key waitForKey(Console& console) {
    Key key;
    while (key.empty()) key = console.pollKey();
    return key;
}

// recordLength holds the file's length during the dialogue, as far as it can; fileLength holds
// all of it, and is what the candidate lists divide.
inline void storeFileLength(EditorState& st, int64_t length) {
    st.fileLength = length;
    st.recordLength = int32_t(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

}  // namespace recpad
