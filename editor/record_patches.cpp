#include "editor/record_patches.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "editor/find_search.h"

namespace recpad {

namespace {

constexpr std::size_t headerSize = 8;

struct Patch {
    int32_t record = 0;
    uint16_t offset = 0;
    uint16_t count = 0;
    std::string_view before, after;
};

Patch readPatch(std::string_view packed, std::size_t& at) {
    Patch p;
    std::memcpy(&p.record, packed.data() + at, 4);
    std::memcpy(&p.offset, packed.data() + at + 4, 2);
    std::memcpy(&p.count, packed.data() + at + 6, 2);
    at += headerSize;
    p.before = packed.substr(at, p.count);
    p.after = packed.substr(at + p.count, p.count);
    at += 2 * std::size_t(p.count);
    return p;
}

// A row another edit left shorter still takes the bytes without reaching outside it.
void patchText(std::string& text, std::size_t offset, std::string_view bytes) {
    const std::size_t at = std::min(offset, text.size());
    text.replace(at, std::min(bytes.size(), text.size() - at), bytes);
}

// Patches of records one after another in the file, none of them on the page, made in one block
// and written back together: a dense change-all is undone in a few writes, not one a record.
// Where the run ends, the next patch starts.
std::size_t patchFileRun(Editor& ed, std::string_view packed, std::size_t at, bool undo) {
    const auto length = std::size_t(ed.state.recordLength);
    std::size_t next = at;
    const int32_t first = readPatch(packed, next).record;
    const std::span<char> block = ed.dataFile.takeRecords(first, ed.state.recordCount - first + 1);
    const std::size_t records = block.size() / length;
    std::size_t count = 0;
    while (at < packed.size()) {
        next = at;
        const Patch p = readPatch(packed, next);
        if (p.record != first + int32_t(count) || count == records || pageRowOf(ed.state, p.record))
            break;
        const std::string_view bytes = undo ? p.before : p.after;
        const std::size_t offset = std::min<std::size_t>(p.offset, length);
        std::memcpy(block.data() + count * length + offset, bytes.data(),
                    std::min(bytes.size(), length - offset));
        ++count;
        at = next;
    }
    ed.dataFile.writeRecords(first, block.data(), int32_t(count));
    return at;
}

}  // namespace

bool RecordPatches::add(int32_t record, std::string_view before, std::string_view after,
                        std::size_t limit) {
    std::size_t prefix = 0, suffix = 0;
    const std::size_t size = std::min(before.size(), after.size());
    while (prefix < size && before[prefix] == after[prefix]) ++prefix;
    while (suffix < size - prefix && before[size - 1 - suffix] == after[size - 1 - suffix])
        ++suffix;
    const auto count = uint16_t(size - prefix - suffix);
    if (packed.size() + headerSize + 2 * std::size_t(count) > limit) return false;
    const auto offset = uint16_t(prefix);
    char header[headerSize];
    std::memcpy(header, &record, 4);
    std::memcpy(header + 4, &offset, 2);
    std::memcpy(header + 6, &count, 2);
    packed.append(header, headerSize);
    packed.append(before.substr(prefix, count));
    packed.append(after.substr(prefix, count));
    return true;
}

void applyRecordPatches(Editor& ed, std::string_view packed, bool undo) {
    for (std::size_t at = 0; at < packed.size();) {
        std::size_t next = at;
        const Patch p = readPatch(packed, next);
        const int row = pageRowOf(ed.state, p.record);
        if (row == 0) {
            at = patchFileRun(ed, packed, at, undo);
            continue;
        }
        patchText(ed.page.row(row), p.offset, undo ? p.before : p.after);
        ed.page.flag(row) = true;
        ed.page.state(row) = ed.history.newState();
        at = next;
    }
}

}  // namespace recpad
