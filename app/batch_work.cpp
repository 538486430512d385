#include "app/batch_work.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>

#include "app/options.h"
#include "base/errors.h"
#include "files/file_probe.h"
#include "files/record_file.h"

namespace recpad {

namespace {

constexpr auto progressInterval = std::chrono::milliseconds(100);  // 10 lines a second

void showProgress(ProgressLine& p, int64_t read) {
    const double seconds =
        std::chrono::duration<double>(ProgressLine::Clock::now() - p.start).count();
    const double megabytes = double(read) * p.recordLength / 1e6;
    // The carriage return redraws over the old line and the escape sequence erases leftovers of a
    // longer one. For example, 5000 of 20000 records of 100 bytes in half a second give 25% and
    // 1.0 MB/s.
    std::fprintf(stderr, "\r%lld records, %d%%, %.1f MB/s\033[K", static_cast<long long>(read),
                 int(p.count > 0 ? read * 100 / p.count : 100),
                 seconds > 0 ? megabytes / seconds : 0.0);
    p.shown = true;
}

}  // namespace

ProgressLine startProgress(int64_t count, int32_t recordLength) {
    ProgressLine p;
    p.live = isatty(STDERR_FILENO) == 1;
    p.count = count;
    p.recordLength = recordLength;
    return p;
}

void showProgressDue(ProgressLine& p, int64_t read) {
    const auto now = ProgressLine::Clock::now();
    if (!p.live || now - p.lastShown < progressInterval) return;
    p.lastShown = now;
    showProgress(p, read);
}

void clearProgress(const ProgressLine& p) {
    if (p.shown) std::fputs("\r\033[K", stderr);
}

bool writeOutput(std::string_view text) {
    // A terminal is shown every control character as \xNN, never sent it.
    static const bool toTerminal = isatty(STDOUT_FILENO) == 1;
    const std::string shown = toTerminal ? shownControls(text) : std::string();
    const std::string_view out = toTerminal ? std::string_view(shown) : text;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = write(STDOUT_FILENO, out.data() + done, out.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EPIPE) {
            return false;
        } else if (n == 0 || errno != EINTR) {
            const bool full = n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG);
            failWithError(full ? error::diskFull : error::refused);
        }
    }
    return true;
}

bool isDeleted(std::string_view record) {
    constexpr unsigned char deletedByte = 250;
    return std::all_of(record.begin(), record.end(),
                       [](char c) { return static_cast<unsigned char>(c) == deletedByte; });
}

BatchOutcome reportBatchEnd(const ProgramEnd& end, const ProgressLine& p) {
    RecordFile::closeAll();
    clearProgress(p);
    if (end.kind == ProgramEnd::Kind::error) std::cerr << errorReport(end) << "\n";
    if (const std::string reason = systemReason(end); !reason.empty()) std::cerr << reason << "\n";
    std::cerr << std::flush;
    return {exitStatus(end)};
}

bool dataFileThere(const std::string& name, std::string_view shown) {
    const FileProbe probe = probeFile(name, OpenFor::reading);
    if (probe.exists && probe.length > 0) return true;
    std::cerr << "recpad: " << shown << ": No such file.\n" << std::flush;
    return false;
}

}  // namespace recpad
