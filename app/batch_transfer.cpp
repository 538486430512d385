// The batch transfer: the interactive transfer's files and copy, its report as one line on
// standard error, and a progress line there while standard error is a terminal.
#include "app/batch_transfer.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <limits>

#include "console/base/errors.h"
#include "console/base/program_end.h"
#include "console/files/file_probe.h"
#include "console/files/record_copy.h"
#include "console/files/record_file.h"
#include "console/text/number.h"

namespace recpad {

namespace {

constexpr unsigned char deletedByte = 250;
constexpr int refusedStatus = 1;
constexpr auto progressInterval = std::chrono::milliseconds(100);  // 10 lines a second

// What a step of the copy sees: the live progress line, and an end signal that stops it.
struct Progress {
    using Clock = std::chrono::steady_clock;
    bool live = false;  // standard error is a terminal
    int32_t count = 0;
    int32_t recordLength = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastShown{};
    bool shown = false;
    int (*takeEndSignal)() = nullptr;
    int endSignal = 0;
};

void showProgress(Progress& p, int64_t read) {
    const double seconds = std::chrono::duration<double>(Progress::Clock::now() - p.start).count();
    const double megabytes = double(read) * p.recordLength / 1e6;
    std::fprintf(stderr, "\r%lld records, %d%%, %.1f MB/s\033[K", static_cast<long long>(read),
                 int(p.count > 0 ? read * 100 / p.count : 100),
                 seconds > 0 ? megabytes / seconds : 0.0);
    p.shown = true;
}

bool step(void* context, const CopyProgress& reached) {
    auto& p = *static_cast<Progress*>(context);
    if (p.takeEndSignal != nullptr) p.endSignal = p.takeEndSignal();
    if (p.endSignal != 0) return false;
    const auto now = Progress::Clock::now();
    if (p.live && now - p.lastShown >= progressInterval) {
        p.lastShown = now;
        showProgress(p, reached.read);
    }
    return true;
}

void clearProgress(const Progress& p) {
    if (p.shown) std::fputs("\r\033[K", stderr);
}

// The target opened empty, as the interactive transfer does after Y; false when it is not
// empty and may not be emptied.
bool openEmptyTarget(const BatchTransfer& job, RecordFile& target) {
    // The data file itself is refused without being opened for writing, and never emptied.
    if (namesOpenRecordFile(job.targetName)) {
        if (!job.force) return false;
        failWithError(error::alreadyOpen);
    }
    target.openRecords(job.targetName, job.recordLength);
    if (target.fileLength() == 0) return true;
    target.close();
    if (!job.force) return false;
    // Refuses the data file under any of its names (error 55), so it is never emptied.
    emptyFile(job.targetName);
    target.openRecords(job.targetName, job.recordLength);
    return true;
}

void printSummary(const BatchTransfer& job, int64_t fileLength, int32_t count,
                  const CopyProgress& done) {
    std::string line = "From " + job.fileShown + " to " + job.targetShown + ":" +
                       formatNumber(count) + "records input. " +
                       formatNumber(int32_t(done.written)) + "records transferred.";
    const int64_t partial = fileLength - int64_t(count) * job.recordLength;
    if (partial > 0)
        line += " " + formatNumber(int32_t(partial)) + "character(s) in a partial record left out.";
    std::cerr << line << "\n" << std::flush;
}

BatchOutcome transfer(const BatchTransfer& job, Progress& progress) {
    const FileProbe probe = probeFile(job.fileName, OpenFor::reading);
    if (!probe.exists || probe.length == 0) {
        std::cerr << "recpad: " << job.fileShown << ": No such file.\n" << std::flush;
        return {refusedStatus};
    }
    RecordFile data;
    data.openForReading(job.fileName, job.recordLength);
    const int64_t fileLength = data.fileLength();
    const int64_t records = fileLength / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    RecordFile target;
    if (!openEmptyTarget(job, target)) {
        std::cerr << "recpad: " << job.targetShown
                  << " exists and is not empty; --force overwrites it\n"
                  << std::flush;
        return {refusedStatus};
    }
    progress.count = int32_t(records);
    progress.recordLength = job.recordLength;
    const CopyProgress done =
        copyKeptRecords(data, target, progress.count, deletedByte, step, &progress);
    target.close();
    clearProgress(progress);
    if (progress.endSignal != 0) return {0, progress.endSignal};
    printSummary(job, fileLength, progress.count, done);
    return {0};
}

}  // namespace

BatchOutcome runBatchTransfer(const BatchTransfer& job) {
    Progress progress;
    progress.takeEndSignal = job.takeEndSignal;
    progress.live = isatty(STDERR_FILENO) == 1;
    try {
        return transfer(job, progress);
    } catch (const ProgramEnd& end) {
        RecordFile::closeAll();
        clearProgress(progress);
        if (end.kind == ProgramEnd::Kind::error) std::cerr << errorReport(end) << "\n";
        std::cerr << std::flush;
        return {exitStatus(end)};
    }
}

}  // namespace recpad
