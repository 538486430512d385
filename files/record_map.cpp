// A mapped page that another program cuts off the file raises SIGBUS when it is read. While a
// map is made, a handler of its own puts a page of zeros in the place of such a page and notes
// the cut, so the scan ends as if it had read the file before the cut; the caller then reads
// those records again as usual. Any other SIGBUS goes to the handler there was before.
#include "files/record_map.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>

namespace recpad {

namespace {

constexpr int64_t windowSize = int64_t{2} << 20;  // measured: larger windows gain nothing
constexpr int64_t windowEnd = int64_t{64} << 10;  // more than the longest record
static_assert(windowEnd > maxRecordLength && windowSize > maxRecordLength);

std::atomic<char*> guardedFrom = nullptr, guardedTo = nullptr;
std::atomic<bool> wasCut = false;
std::size_t pageSize = 4096;
struct sigaction previousAction {};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void onBusFault(int signo, siginfo_t* info, void*) {
    char* at = static_cast<char*>(info->si_addr);
    if (info->si_code > 0 && at >= guardedFrom.load() && at < guardedTo.load()) {
        char* page = at - reinterpret_cast<std::uintptr_t>(at) % pageSize;
        const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
        if (mmap(page, pageSize, PROT_READ, flags, -1, 0) != MAP_FAILED) {
            wasCut = true;
            return;
        }
    }
    // Not the map's: on return the fault comes again, under the handler from before.
    sigaction(signo, &previousAction, nullptr);
    if (info->si_code <= 0) raise(signo);
}

}  // namespace

RecordMap::RecordMap(RecordFile& file)
    : fd(file.canRead() ? file.descriptor() : -1),
      length(file.recordLength()),
      fileLength(fd >= 0 ? file.fileLength() : 0) {
    pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    wasCut = false;
    struct sigaction action {};
    action.sa_sigaction = onBusFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
    // Room for a window at an address that is a multiple of its size, where the kernel may map
    // large pages of the page cache whole.
    const std::size_t room = std::size_t(2 * windowSize + windowEnd);
    void* reserved =
        mmap(nullptr, room, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return;
    reservation = static_cast<char*>(reserved);
    window =
        reservation + (windowSize - reinterpret_cast<std::uintptr_t>(reservation) % windowSize);
}

RecordMap::~RecordMap() {
    guardedFrom = guardedTo = nullptr;
    if (reservation != nullptr) munmap(reservation, std::size_t(2 * windowSize + windowEnd));
    sigaction(SIGBUS, &previousAction, nullptr);
}

bool RecordMap::cut() const {
    return wasCut;
}

// Bytes [from, to) of the file at `window`, from a multiple of the page size; null when that
// fails. The window before goes first, so its pages leave the program's memory.
const char* RecordMap::map(int64_t from, int64_t to) {
    guardedFrom = guardedTo = nullptr;
    if (windowLength != 0)  // should this fail, the next window takes the place all the same
        (void)mmap(window, windowLength, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
    windowLength = 0;
    if (reservation == nullptr || wasCut || from < 0 || to > fileLength || from >= to)
        return nullptr;
    const int64_t start = from - from % int64_t(pageSize);
    const std::size_t size = std::size_t(to - start);
    if (mmap(window, size, PROT_READ, MAP_SHARED | MAP_FIXED, fd, start) == MAP_FAILED)
        return nullptr;
    windowLength = size;
    guardedFrom = window;
    guardedTo = window + size;
    return window + (from - start);
}

// A window starts at a multiple of its size in the file and ends a little beyond, so that the
// record that crosses its end is whole in it.
std::string_view RecordMap::recordsFrom(int32_t n, int32_t most) {
    const int64_t from = int64_t{n - 1} * length;
    const int64_t start = from - from % windowSize;
    const int64_t whole = (std::min(fileLength, start + windowSize + windowEnd) - from) / length;
    const int64_t count = std::min<int64_t>(whole, most);
    const char* bytes = count >= 1 ? map(start, from + count * length) : nullptr;
    if (bytes == nullptr) return {};
    return {bytes + (from - start), std::size_t(count * length)};
}

std::string_view RecordMap::recordsEndingWith(int32_t end, int32_t most, int32_t& first) {
    const int64_t to = int64_t{end} * length;
    const int64_t count = std::min<int64_t>({end, most, windowSize / length});
    first = int32_t(end - count + 1);
    const char* bytes = count >= 1 ? map(to - count * length, to) : nullptr;
    if (bytes == nullptr) return {};
    return {bytes, std::size_t(count * length)};
}

}  // namespace recpad
