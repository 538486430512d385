// The rules of a change: what takes the place of a find's hit in a record of fixed length.
// Pure functions over a record's bytes, shared by the editor's change and the batch command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "records/find_request.h"
#include "records/find_scan.h"

namespace recpad {

struct ChangeRequest {
    FindRequest find;         // the text in the page's bytes, the case and the columns
    std::string replacement;  // in the same page's bytes
};

// Whether the replacement may stand for the found text: the same number of bytes, or any
// number within columns (a range or a field), where the rest of the range shifts. A change of
// another length outside columns would shift the rest of the record: refused at the prompt.
bool changeFits(const ChangeRequest& request);

// What a change did, and why hits were left as they were.
struct ChangeCounts {
    int64_t changes = 0;        // hits changed
    int64_t records = 0;        // records with at least one change
    int64_t wouldLoseText = 0;  // left: the range would lose a byte that is not a blank
    int64_t inDeleted = 0;      // left: in records marked deleted (every byte 0xFA)
    int64_t found() const { return changes + wouldLoseText + inDeleted; }
};

inline constexpr unsigned char deletedRecordByte = 250;
bool isDeletedRecord(std::string_view record);

class RecordChanger {
  public:
    explicit RecordChanger(const ChangeRequest& request);
    static constexpr std::size_t none = RecordScanner::none;

    // The first hit at `from` or later in whole records of `length` bytes laid end to end, as
    // the find scans them.
    std::size_t nextHit(std::string_view records, std::size_t length, std::size_t from) const {
        return scan.first(records, length, from);
    }
    // Every hit of one record changed in place, left to right, each scan going on after the
    // text put in; the counts are added to. True when the record changed. A deleted record is
    // left alone, its hits counted. Only hits from byte `from` on, and at most `most` of them.
    bool changeRecord(std::span<char> record, ChangeCounts& counts, std::size_t from = 0,
                      std::size_t most = SIZE_MAX) const;

    // One record hit by hit, for a change that asks: where the scan goes on, and the blanks
    // shifted in at the end of the range, which are no text of the record: a hit reaching
    // into them is not taken, so that a change that shortens cannot find its own padding.
    struct Pass {
        std::size_t next = 0;
        std::size_t padded = 0;
    };
    // The next hit of the record from the pass on, or none.
    std::size_t hitIn(std::string_view record, const Pass& pass) const;
    // Changes the hit at `at` (from hitIn) and moves the pass past the text put in; false, with
    // the record as it was and the pass moved past the hit, when the range would lose a byte
    // that is not a blank.
    bool changeHit(std::span<char> record, std::size_t at, Pass& pass) const;
    // Leaves the hit at `at` as it is: the pass goes on after it.
    void skipHit(std::size_t at, Pass& pass) const { pass.next = at + found; }

  private:
    RecordScanner scan;
    std::string replacement;
    std::size_t found;      // bytes of the find text
    std::size_t low, high;  // the columns' range from 0, high past the last; high <= length
    unsigned char blank;    // the code page's blank
    std::size_t rangeEnd(std::size_t length) const { return high < length ? high : length; }
};

// What changeBlock tells its caller. `keep`, when given, is asked for each record that changed,
// with its index in the block and its bytes before; false puts the record back as it was and
// ends the block there. `write` gets each run of adjacent changed records once it ends, as
// the index of its first and their count, to be written whole.
struct BlockSink {
    std::function<bool(std::size_t record, std::string_view before)> keep;
    std::function<void(std::size_t first, std::size_t count)> write;
};

// Every hit of the whole records of `length` bytes in `block` changed in place, as
// changeRecord changes them; the counts are added to. The records gone through: all of them,
// or those before the one `keep` refused.
std::size_t changeBlock(const RecordChanger& changer, std::span<char> block, std::size_t length,
                        ChangeCounts& counts, const BlockSink& sink);

}  // namespace recpad
