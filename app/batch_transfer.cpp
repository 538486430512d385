// The batch transfer: the interactive transfer's files and copy, its report as one line on
// standard error, and a progress line there while standard error is a terminal.
#include "app/batch_transfer.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <string>

#include "app/options.h"
#include "base/errors.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/record_copy.h"
#include "files/record_file.h"
#include "files/transfer_target.h"
#include "text/number.h"

namespace recpad {

namespace {

constexpr unsigned char deletedByte = 250;
// What a step of the copy sees: the live progress line, and an end signal that stops it.
struct Progress {
    ProgressLine line;
    int (*takeEndSignal)() = nullptr;
    int endSignal = 0;
};

bool step(void* context, const CopyProgress& reached) {
    auto& p = *static_cast<Progress*>(context);
    if (p.takeEndSignal != nullptr) p.endSignal = p.takeEndSignal();
    if (p.endSignal != 0) return false;
    showProgressDue(p.line, reached.read);
    return true;
}

enum class TargetOpened { empty, notEmpty, dataFile };

// The copy opened, as the interactive transfer does after Y, unless the target is not empty
// and may not be replaced.
TargetOpened openEmptyTarget(const BatchTransfer& job, TransferTarget& target) {
    // The data file itself is refused without being opened for writing, and never replaced.
    if (namesOpenRecordFile(job.targetName)) {
        if (!job.force) return TargetOpened::dataFile;
        failWithReason(error::alreadyOpen, job.targetShown,
                       "is the data file itself; it is never overwritten");
    }
    if (target.existingLength() != 0 && !job.force) return TargetOpened::notEmpty;
    target.open(job.recordLength);
    return TargetOpened::empty;
}

// Why a target was refused, in the words of the command line.
std::string refusal(const BatchTransfer& job, TargetOpened opened) {
    if (opened == TargetOpened::dataFile)
        return job.targetShown + " is the data file itself; it is never overwritten";
    return job.targetShown + " exists and is not empty; --force overwrites it";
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

// What a signal that stopped the copy left in the target, since no summary follows.
void printStop(const BatchTransfer& job, int signal, const CopyProgress& done) {
    std::cerr << "recpad: " << job.targetShown << ": " << strsignal(signal) << ";"
              << formatNumber(int32_t(done.written)) << "records transferred.\n"
              << std::flush;
}

BatchOutcome transfer(const BatchTransfer& job, Progress& progress) {
    if (!dataFileThere(job.fileName, job.fileShown)) return {refusedStatus};
    RecordFile data;
    data.openForReading(job.fileName, job.recordLength);
    const int64_t fileLength = data.fileLength();
    const int64_t records = fileLength / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    TransferTarget target(job.targetName);
    const TargetOpened opened = openEmptyTarget(job, target);
    if (opened != TargetOpened::empty) {
        std::cerr << "recpad: " << refusal(job, opened) << "\n" << std::flush;
        return {refusedStatus};
    }
    progress.line = startProgress(records, job.recordLength);
    const CopyProgress done =
        copyKeptRecords(data, target.copy(), int32_t(records), deletedByte, step, &progress);
    target.finish();
    clearProgress(progress.line);
    if (progress.endSignal != 0) {
        printStop(job, progress.endSignal, done);
        return {0, progress.endSignal};
    }
    printSummary(job, fileLength, int32_t(records), done);
    return {0};
}

}  // namespace

BatchOutcome runBatchTransfer(const BatchTransfer& job) {
    Progress progress;
    progress.takeEndSignal = job.takeEndSignal;
    try {
        return transfer(job, progress);
    } catch (const ProgramEnd& end) {
        return reportBatchEnd(end, progress.line);
    }
}

}  // namespace recpad
