#include "editor/history.h"

#include <algorithm>
#include <utility>

namespace recpad {

void describeChange(Change& change, std::string_view from, std::string_view to,
                    std::string_view fileBytes) {
    std::size_t prefix = 0, suffix = 0;
    if (!change.wholeRow) {
        const std::size_t shorter = std::min(from.size(), to.size());
        while (prefix < shorter && from[prefix] == to[prefix]) ++prefix;
        while (suffix < shorter - prefix &&
               from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
            ++suffix;
    }
    change.offset = int32_t(prefix);
    change.removed = uint32_t(from.size() - prefix - suffix);
    change.inserted = uint32_t(to.size() - prefix - suffix);
    change.bytes.assign(from.substr(prefix, change.removed));
    change.bytes.append(to.substr(prefix, change.inserted));
    change.bytes.append(fileBytes);
}

// A row that is not as the change left it (another program changed the file) still takes the
// change without reaching outside the row.
void undoBytes(const Change& change, std::string& row) {
    if (change.wholeRow) {
        row.assign(change.removedBytes());
        return;
    }
    const std::size_t at = std::min(std::size_t(change.offset), row.size());
    row.replace(at, change.inserted, change.removedBytes());
}

void redoBytes(const Change& change, std::string& row) {
    if (change.wholeRow) {
        row.assign(change.insertedBytes());
        return;
    }
    const std::size_t at = std::min(std::size_t(change.offset), row.size());
    row.replace(at, change.removed, change.insertedBytes());
}

std::size_t History::cost(const Change& change) {
    const bool onHeap = change.bytes.size() > std::string().capacity();
    return sizeof(Change) + (onHeap ? change.bytes.capacity() : 0);
}

RowState History::add(Change change) {
    while (changes.size() > applied) {
        bytesHeld -= cost(changes.back());
        changes.pop_back();
    }
    change.token = nextToken++;
    change.bytes.shrink_to_fit();
    bytesHeld += cost(change);
    changes.push_back(std::move(change));
    ++applied;
    // The newest change stays whatever it costs.
    while (changes.size() > 1 && (changes.size() > mostChanges || bytesHeld > mostBytes)) {
        bytesHeld -= cost(changes.front());
        changes.pop_front();
        --applied;
        dropped = true;
    }
    return changes.back().token;
}

bool History::tellDropped() {
    if (!dropped || droppedTold) return false;
    droppedTold = true;
    return true;
}

void History::clear() {
    changes.clear();
    changes.shrink_to_fit();
    applied = 0;
    bytesHeld = 0;
    dropped = droppedTold = false;
}

// Tokens grow along the history, so the change that made a state is found by halving.
Change* History::appliedWith(RowState token) {
    auto end = changes.begin() + std::ptrdiff_t(applied);
    auto found = std::lower_bound(changes.begin(), end, token,
                                  [](const Change& c, RowState t) { return c.token < t; });
    return found != end && found->token == token ? &*found : nullptr;
}

Change* History::firstUndoneOf(int32_t record) {
    for (auto it = changes.begin() + std::ptrdiff_t(applied); it != changes.end(); ++it)
        if (it->record == record) return &*it;
    return nullptr;
}

void History::redescribe(Change& change, std::string_view from, std::string_view to) {
    bytesHeld -= cost(change);
    const std::string fileBytes(change.fileBytes());
    describeChange(change, from, to, fileBytes);
    change.bytes.shrink_to_fit();
    bytesHeld += cost(change);
}

// The fitting becomes part of the change before it: undoing that change goes from the fitted
// row straight back to the row before it, and redoing the change after it starts from the
// fitted row.
void History::rowFitted(RowState state, int32_t record, const std::string& row,
                        const std::string& fitted) {
    if (Change* made = appliedWith(state)) {
        std::string before = row;
        undoBytes(*made, before);
        redescribe(*made, before, fitted);
    }
    Change* next = firstUndoneOf(record);
    if (next != nullptr && next->before == state) {
        std::string after = row;
        redoBytes(*next, after);
        redescribe(*next, fitted, after);
    }
}

}  // namespace recpad
