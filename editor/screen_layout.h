// Where things sit on the editing screen: the window of records on rows 1-20 and the status
// area on rows 21-25 below it. The code places text by these names and the tests read it back
// by them.
#pragma once

namespace recpad {

inline constexpr int windowRows = 20;  // rows 1-20 show a record each
inline constexpr int windowStep = 40;  // the window moves sideways by this many columns

inline constexpr int separatorRow = 21;  // the double line under the window
inline constexpr int fileRow = 22;       // "File: " and the name
inline constexpr int positionRow = 23;   // "Current record #:" and the current record
inline constexpr int positionColumn = 20;
inline constexpr int totalsRow = 24;  // the record count and the record length
inline constexpr int helpRow = 25;    // the help bar, and "COL" with the record column
inline constexpr int recordColumnColumn = 69;

// Rows 22-24 hold the dialogues: the transfer's questions and the start-up's length dialogue.
inline constexpr int dialogueTop = fileRow, dialogueBottom = totalsRow;
// The transfer's progress: the records read so far, behind "Transferring record #: ". A count
// of a billion records or more pushes the label a column on, and the number goes with it, so
// that it never covers "record".
inline constexpr int progressColumn = 41;
inline constexpr int progressColumnFor(long long recordCount) {
    return recordCount >= 1000000000 ? progressColumn + 1 : progressColumn;
}

// The message field, right of the file name: the jump prompt, refusals and character codes are
// written there, and the row below at the same column shows the typing mode.
inline constexpr int messageRow = fileRow;
inline constexpr int messageColumn = 50;
inline constexpr int messageWidth = 29;  // columns 50-78
inline constexpr int modeRow = positionRow;

// Columns the status rows leave blank: the code page right of the typing mode, the field under
// the cursor right of the record length.
inline constexpr int codePageRow = positionRow;
inline constexpr int codePageColumn = 64;
inline constexpr int codePageWidth = 16;  // "Code page 8859-1"
inline constexpr int fieldRow = totalsRow;
inline constexpr int fieldColumn = 59;
inline constexpr int fieldWidth = 22;  // to column 80
// With a copybook, the value of the field under the cursor: between the widest record number
// and the typing mode.
inline constexpr int valueRow = positionRow;
inline constexpr int valueColumn = 37;
inline constexpr int valueWidth = 13;  // to column 49
// A text cut to its room ends in this mark (code page 437's ») in the room's last column.
inline constexpr unsigned char cutMark = 0xAF;

}  // namespace recpad
