// The search of a find or a change: the page's rows as they stand, unwritten edits included,
// and the data file beyond them, with the progress of a long search and its cancel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/editor.h"
#include "editor/search_progress.h"
#include "records/find_scan.h"

namespace recpad {

struct Outcome {
    enum class Kind { hit, notFound, cancelled } kind = Kind::notFound;
    int32_t record = 0;
    int32_t column = 0;  // the record column of the hit's first byte
};

// Record r of the page, as far as it lies within the record length.
std::string_view pageRecord(Editor& ed, int64_t r);
int64_t lastOnPage(const EditorState& st);
// The window row of record r, or 0 when the page does not hold it.
int pageRowOf(const EditorState& st, int64_t r);

// The first hit from byte `from` of record `record` on, to the end of the file.
Outcome searchForward(Editor& ed, const RecordScanner& scan, int64_t record, std::size_t from);
// The last hit that starts before byte `before` of record `record`, back to record 1.
Outcome searchBackward(Editor& ed, const RecordScanner& scan, int64_t record, std::size_t before);

// The cursor on the hit, the window moved as a jump moves it where the page does not hold the
// hit (the page written first); false when the move was refused.
bool showHit(Editor& ed, const Outcome& hit);

}  // namespace recpad
