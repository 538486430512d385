// Copying a record file without the records that are all one marker byte: the one copy loop
// behind every transfer, interactive or not, so that each makes the same target at the same
// speed.
#pragma once

#include <cstdint>

#include "files/record_file.h"

namespace recpad {

// Where a copy stands, counted from the first record of each file.
struct CopyProgress {
    int64_t read = 0;     // records of the source dealt with
    int64_t written = 0;  // of those, the records kept: in the target, whole
};

// The caller's turn, once per block of the source (up to 512 KiB, so at most some ten
// thousand times a second): given the progress as it will stand once the block's kept records are
// written, before they are. It may show that progress, preferably only when a frame is due
// (the call comes far more often than any screen needs); it should cost no more than a clock
// reading when it shows nothing. True goes on; false stops the copy before that block is
// written, so the target holds the whole records of the blocks before it.
using CopyStep = bool (*)(void* context, const CopyProgress& reached);

// Copies records 1 to `count` of `source` in order to records 1, 2, ... of `target`, leaving
// out every record whose bytes are all `marker`. The target should be empty (it is written
// over from its record 1 on); a partial record after `count` is never read. Returns where the
// copy stopped: `read` is `count` unless a step said stop. A failure of either file ends the
// program as its record operations do, with only whole records in the target.
CopyProgress copyKeptRecords(RecordFile& source, RecordFile& target, int32_t count,
                             unsigned char marker, CopyStep step, void* context);

}  // namespace recpad
