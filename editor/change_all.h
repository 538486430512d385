// A change without asking: every hit of a span of records, the page's rows where the page
// holds them and the data file's records elsewhere, as one step of undo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/editor.h"
#include "records/change.h"

namespace recpad {

// Records first to last; in the first only hits from byte `from` on, in the last at most
// `most` hits.
struct ChangeSpan {
    int64_t first = 1;
    std::size_t from = 0;
    int64_t last = 0;
    std::size_t most = SIZE_MAX;
};

// How a change-all ended: run to the end of its span, or stopped before record `stoppedAt`
// by a cancel or a full undo record that the user did not want to go on without.
struct ChangeAllEnd {
    int64_t stoppedAt = 0;  // 0: the span was done
    bool undoable = true;   // false: the user went on without undo
};

// Changes the span, the counts added to; the window shows the page as it then is.
ChangeAllEnd changeAll(Editor& ed, const RecordChanger& changer, const ChangeSpan& span,
                       ChangeCounts& counts);

}  // namespace recpad
