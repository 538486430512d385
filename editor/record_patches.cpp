#include "editor/record_patches.h"

#include <algorithm>
#include <cstring>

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
    const EditorState& st = ed.state;
    for (std::size_t at = 0; at < packed.size();) {
        const Patch p = readPatch(packed, at);
        const std::string_view bytes = undo ? p.before : p.after;
        const int64_t row = int64_t{p.record} - st.topRecord + 1;
        if (row >= 1 && row <= windowRows) {
            patchText(ed.page.row(int(row)), p.offset, bytes);
            ed.page.flag(int(row)) = true;
            ed.page.state(int(row)) = ed.history.newState();
            continue;
        }
        ed.dataFile.readRecord(p.record);
        patchText(ed.dataFile.buffer(), p.offset, bytes);
        ed.dataFile.writeRecord(p.record);
    }
}

}  // namespace recpad
