// What a change of many records replaced, packed for the undo history: only the changed middle
// of each record, its bytes before and after, so that a change-all over a file of gigabytes
// costs the history a few bytes per record it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

class RecordPatches {
  public:
    // The record's bytes before and after a change of it; false, adding nothing, when the
    // patches would then hold more than `limit` bytes.
    bool add(int32_t record, std::string_view before, std::string_view after, std::size_t limit);
    bool empty() const { return packed.empty(); }
    void clear() { packed.clear(); }
    std::string take() { return std::move(packed); }

  private:
    // Per record: its number (4 bytes), the first changed byte and how many (2 bytes each),
    // then the bytes before and the bytes after.
    std::string packed;
};

// Every record's bytes before (undo) or after (redo) put in place: in the page's row where the
// page holds the record, which is then written as any edit is; else in the file, each record
// written whole in place.
void applyRecordPatches(Editor& ed, std::string_view packed, bool undo);

}  // namespace recpad
