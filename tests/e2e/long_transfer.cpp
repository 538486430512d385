/*
 * Builds a huge, mostly sparse data file, drives the editor into copying it, and checks what the
 * copy leaves behind. The pattern and size computed for a record length feed both the writing of
 * the file and the later checks, so the same LongData must serve for both. Only the pattern is
 * held in memory; the sparse tail exists as a size alone.
 */
#include "long_transfer.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "e2e_support.h"
#include "tests/support/machine.h"

namespace recpad::e2e {

namespace fs = std::filesystem;

WriteWatch::WriteWatch(const std::string& file) : fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd < 0 || inotify_add_watch(fd, file.c_str(), IN_MODIFY) < 0)
        ADD_FAILURE() << "cannot watch " << file << ": " << std::strerror(errno);
}

WriteWatch::~WriteWatch() {
    if (fd >= 0) close(fd);
}

bool WriteWatch::written() {
    alignas(inotify_event) char buffer[4096];
    // The descriptor is non-blocking, so an empty queue makes read return -1 and ends the loop
    // instead of waiting. Reading consumes the events, which is why the answer is kept in a
    // member.
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_MODIFY) seen = true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return seen;
}

namespace {
constexpr std::size_t patternRecords = 20000000;
constexpr std::size_t mostPatternBytes = std::size_t{64} << 20;
constexpr std::size_t longTransferRecords = 400000000;
}  // namespace

LongData longTransferData(int length) {
    LongData data;
    // The length must be above zero. At length 3 the record count limits the pattern to 20000000
    // records; at length 10 the 64 MiB do, giving 6710886 records or 67108860 bytes.
    const std::size_t records = std::min(patternRecords, mostPatternBytes / std::size_t(length));
    const std::size_t bytes = records * std::size_t(length);
    // The last append can overshoot by up to 25 bytes before the resize cuts it back.
    data.pattern.reserve(bytes + 26);
    while (data.pattern.size() < bytes) data.pattern += "abcdefghijklmnopqrstuvwxyz";
    data.pattern.resize(bytes);
    data.size = longTransferRecords * std::uintmax_t(length);
    return data;
}

bool holdsData(const std::string& file, const LongData& data) {
    std::error_code error;
    if (fs::file_size(file, error) != data.size || error) return false;
    std::ifstream in(file, std::ios::binary);
    std::string head(data.pattern.size(), '\0');
    in.read(head.data(), std::streamsize(head.size()));
    return in && head == data.pattern;
}

bool isStartOf(const std::string& copied, const LongData& data) {
    const std::size_t inPattern = std::min(copied.size(), data.pattern.size());
    // A copy shorter than the pattern leaves no tail to test, and an empty one passes.
    return copied.compare(0, inPattern, data.pattern, 0, inPattern) == 0 &&
           std::all_of(copied.begin() + std::ptrdiff_t(inPattern), copied.end(),
                       [](char byte) { return byte == 0; });
}

std::string writeLongData(const std::string& file, const LongData& data) {
    const std::string why = support::makeSparseFile(file, data.size);
    if (!why.empty()) return why;
    // Opening with in as well as out keeps the existing length; out alone would truncate the
    // sparse file.
    std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(data.pattern.data(), std::streamsize(data.pattern.size()));
    return out ? std::string() : "cannot write " + file;
}

long progressShown(const PtySession& s) {
    const std::string row = s.rowText(24);
    // The size test keeps the offset of 40 inside the row.
    if (row.find("Transferring record") == std::string::npos || row.size() <= 40) return 0;
    return std::strtol(row.c_str() + 40, nullptr, 10);
}

void startLongTransfer(PtySession& s, int length) {
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(length)));
    s.sendKeys(key::ctrlK + "T");
    ASSERT_TRUE(s.waitForText(22, "Transfer to file name: "));
    s.sendKeys("OUT.DAT\r");
    ASSERT_TRUE(s.waitFor([&] { return progressShown(s) > 0; }, "the transfer's progress",
                          std::chrono::seconds(30)));
}

}  // namespace recpad::e2e
