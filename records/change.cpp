// A change of the same length only overwrites the found bytes. Within columns, a change of
// another length rebuilds the range: its bytes before the hit, the replacement, its bytes
// after the hit, and then blanks to fill it or the bytes beyond it dropped, but only blanks.
#include "records/change.h"

#include <algorithm>
#include <cstring>

#include "text/code_pages.h"

namespace recpad {

bool changeFits(const ChangeRequest& request) {
    return request.replacement.size() == request.find.bytes.size() || request.find.ranged;
}

bool isDeletedRecord(std::string_view record) {
    return !record.empty() && std::all_of(record.begin(), record.end(), [](char c) {
        return static_cast<unsigned char>(c) == deletedRecordByte;
    });
}

RecordChanger::RecordChanger(const ChangeRequest& request)
    : scan(request.find),
      replacement(request.replacement),
      found(request.find.bytes.size()),
      low(std::size_t(request.find.firstColumn - 1)),
      high(std::size_t(request.find.lastColumn)),
      blank(static_cast<unsigned char>(byteShowing(request.find.codePage, U' '))) {
    if (!request.find.ranged) low = 0;
}

std::size_t RecordChanger::hitIn(std::string_view record, const Pass& pass) const {
    const std::size_t at = scan.first(record, record.size(), pass.next);
    if (at == none || at + found > rangeEnd(record.size()) - pass.padded) return none;
    return at;
}

bool RecordChanger::changeHit(std::span<char> record, std::size_t at, Pass& pass) const {
    if (replacement.size() == found) {
        std::memcpy(record.data() + at, replacement.data(), found);
        pass.next = at + found;
        return true;
    }
    const std::size_t end = rangeEnd(record.size());
    std::string range(record.data() + low, at - low);
    range += replacement;
    range.append(record.data() + at + found, end - at - found);
    const std::size_t width = end - low;
    if (range.size() < width) {
        pass.padded += width - range.size();
        range.resize(width, char(blank));
    } else {
        const std::size_t dropped = range.size() - width;
        const auto isBlank = [this](char c) { return static_cast<unsigned char>(c) == blank; };
        if (!std::all_of(range.begin() + std::ptrdiff_t(width), range.end(), isBlank)) {
            pass.next = at + found;
            return false;
        }
        pass.padded -= std::min(pass.padded, dropped);
    }
    std::memcpy(record.data() + low, range.data(), width);
    pass.next = at + replacement.size();
    return true;
}

bool RecordChanger::changeRecord(std::span<char> record, ChangeCounts& counts, std::size_t from,
                                 std::size_t most) const {
    const std::string_view bytes(record.data(), record.size());
    const bool deleted = isDeletedRecord(bytes);
    bool changed = false;
    Pass pass{from, 0};
    for (std::size_t at, n = 0; n < most && (at = hitIn(bytes, pass)) != none; ++n) {
        if (deleted) {
            ++counts.inDeleted;
            skipHit(at, pass);
        } else if (changeHit(record, at, pass)) {
            ++counts.changes;
            changed = true;
        } else {
            ++counts.wouldLoseText;
        }
    }
    counts.records += changed;
    return changed;
}

namespace {

// Changed records not yet written: a run of adjacent ones.
struct Run {
    std::size_t start = 0, count = 0;
    void flush(const BlockSink& sink) {
        if (count > 0 && sink.write) sink.write(start, count);
        count = 0;
    }
    void add(std::size_t r, const BlockSink& sink) {
        if (count > 0 && start + count != r) flush(sink);
        if (count == 0) start = r;
        ++count;
    }
};

}  // namespace

std::size_t changeBlock(const RecordChanger& changer, std::span<char> block, std::size_t length,
                        ChangeCounts& counts, const BlockSink& sink) {
    const std::string_view bytes(block.data(), block.size());
    std::string before;
    Run run;
    const std::size_t records = block.size() / length;
    for (std::size_t at = 0; (at = changer.nextHit(bytes, length, at)) != RecordChanger::none;) {
        const std::size_t r = at / length;
        const std::span<char> record = block.subspan(r * length, length);
        if (sink.keep) before.assign(record.data(), length);
        ChangeCounts of;
        if (changer.changeRecord(record, of)) {
            if (sink.keep && !sink.keep(r, before)) {
                std::copy(before.begin(), before.end(), record.begin());
                run.flush(sink);
                return r;
            }
            run.add(r, sink);
        }
        counts.changes += of.changes;
        counts.records += of.records;
        counts.wouldLoseText += of.wouldLoseText;
        counts.inDeleted += of.inDeleted;
        at = (r + 1) * length;
    }
    run.flush(sink);
    return records;
}

}  // namespace recpad
