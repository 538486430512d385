#include "console/files/record_copy.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace recpad {

namespace {

// The copy runs once per record of files of millions of records, so it works on the source's
// read-ahead block in place: the runs of kept records in it are written to the target
// straight from the block, in as few system calls as the system allows, and the loop
// allocates nothing once it runs.
struct Copy {
    RecordFile& target;
    std::string marker;
    CopyProgress done{};
    std::vector<std::string_view> kept{};  // runs of the block's records to be written
};

// The runs of records in `block` that are not the marker.
void findKept(Copy& c, std::string_view block) {
    const std::size_t length = c.marker.size();
    const char markerByte = c.marker[0];
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < block.size(); at += length) {
        // Most records differ from the marker in their first byte.
        if (block[at] == markerByte && std::memcmp(&block[at], c.marker.data(), length) == 0) {
            if (at > runStart) c.kept.push_back(block.substr(runStart, at - runStart));
            runStart = at + length;
        }
    }
    if (block.size() > runStart) c.kept.push_back(block.substr(runStart));
}

int64_t keptRecords(const Copy& c) {
    std::size_t bytes = 0;
    for (std::string_view run : c.kept) bytes += run.size();
    return int64_t(bytes / c.marker.size());
}

}  // namespace

CopyProgress copyKeptRecords(RecordFile& source, RecordFile& target, int32_t count,
                             unsigned char marker, CopyStep step, void* context) {
    Copy c{target, std::string(std::size_t(source.recordLength()), char(marker))};
    c.kept.reserve(1024);
    // A new copy of a file that stays as it was: waiting for the disk would make the copy
    // several times slower than any other copy a user could make of the same file.
    target.setSyncAtClose(false);
    // Counted in 64 bits so that a last record number of 2147483647 ends the loop.
    while (c.done.read < count) {
        const std::string_view block =
            source.readRecords(int32_t(c.done.read + 1), int32_t(count - c.done.read));
        c.kept.clear();
        findKept(c, block);
        const CopyProgress reached{c.done.read + int64_t(block.size() / c.marker.size()),
                                   c.done.written + keptRecords(c)};
        if (!step(context, reached)) break;
        target.writeRecords(int32_t(c.done.written + 1), c.kept);
        c.done = reached;
    }
    return c.done;
}

}  // namespace recpad
