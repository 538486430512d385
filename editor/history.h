// The undo history: every change to a row, as the bytes it replaced and the bytes it put in
// their place, so that it can be undone and redone whether or not it has reached the file.
// Only the changed bytes are kept, never a copy of the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace recpad {

// Which state of its record a row, or the file under it, holds: the token of the change that
// made it, or one given when the row was read from the file. Tokens only grow.
using RowState = uint64_t;

struct Change {
    RowState token = 0;   // the state this change made
    RowState before = 0;  // the state it changed
    // The bytes it replaced, then the bytes it put in, then for a row past the end of the file
    // the bytes the file held under it, which an undo puts back in place of the row's text.
    std::string bytes;
    int32_t record = 0;
    int32_t offset = 0;  // where in the row the replaced bytes began
    uint32_t removed = 0;
    uint32_t inserted = 0;
    int32_t leftColumn = 1;  // the cursor before the change
    uint8_t cursorColumn = 1;
    const char* kind = "";     // what the step messages call it: the command table's undo kind
    bool flagBefore = false;   // the row's modified flag before the change
    bool wholeRow = false;     // past the end, where the row shows text the file does not hold
    bool manyRecords = false;  // a change-all: `bytes` holds its record patches (record_patches.h)

    std::string_view removedBytes() const { return std::string_view(bytes).substr(0, removed); }
    std::string_view insertedBytes() const {
        return std::string_view(bytes).substr(removed, inserted);
    }
    std::string_view fileBytes() const {
        return std::string_view(bytes).substr(std::size_t(removed) + inserted);
    }
};

// Sets the change's bytes to turn `from` into `to`: only the middle in which they differ, or
// the whole row for a row past the end.
void describeChange(Change& change, std::string_view from, std::string_view to,
                    std::string_view fileBytes = {});
void undoBytes(const Change& change, std::string& row);
void redoBytes(const Change& change, std::string& row);

class History {
  public:
    // At least this many changes, or this many bytes, are kept; beyond either the oldest go.
    static constexpr std::size_t mostChanges = 100'000;
    static constexpr std::size_t mostBytes = std::size_t{64} << 20;

    RowState newState() { return nextToken++; }
    // Appends the change with a new token (returned), dropping every undone change and the
    // oldest beyond the limits.
    RowState add(Change change);
    // True once after the oldest changes were first dropped: the user is told once.
    bool tellDropped();

    std::size_t undoable() const { return applied; }
    std::size_t redoable() const { return changes.size() - applied; }
    const Change& nextUndo() const { return changes[applied - 1]; }
    const Change& nextRedo() const { return changes[applied]; }
    void stepBack() { --applied; }
    void stepForward() { ++applied; }
    void clear();

    // A row of the wrong length is about to leave the page cut or padded to `fitted`: the change
    // that left it so, and the next undone change of its record, are told, so that undoing and
    // redoing them still restore every byte.
    void rowFitted(RowState state, int32_t record, const std::string& row,
                   const std::string& fitted);

  private:
    std::deque<Change> changes;
    std::size_t applied = 0;    // changes[0, applied) are in effect, the rest undone
    std::size_t bytesHeld = 0;  // what the changes cost, as the limit counts it
    RowState nextToken = 1;
    bool dropped = false;
    bool droppedTold = false;

    static std::size_t cost(const Change& change);
    Change* appliedWith(RowState token);
    Change* firstUndoneOf(int32_t record);
    void redescribe(Change& change, std::string_view from, std::string_view to);
};

}  // namespace recpad
