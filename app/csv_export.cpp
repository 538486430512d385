// The export reads the data file in blocks of records and writes the CSV in large pieces, so
// that a big file goes out at the speed of the disk.
#include "app/csv_export.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/batch_work.h"
#include "app/options.h"
#include "base/errors.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/record_file.h"
#include "records/csv_rows.h"

namespace recpad {

namespace {

constexpr unsigned char deletedByte = 250;
constexpr std::size_t flushSize = std::size_t{1} << 20;
constexpr int32_t blockRecords = 4096;

// All of `out` to standard output; false when its reader has gone, which ends the export as
// the SIGPIPE that recpad ignores would have. Rows end in `out` where it is written.
bool writeOut(std::string& out) {
    static const bool toTerminal = isatty(STDOUT_FILENO) == 1;
    if (toTerminal) out = shownControls(out);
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
    out.clear();
    return true;
}

bool isDeleted(std::string_view record) {
    return std::all_of(record.begin(), record.end(),
                       [](char c) { return static_cast<unsigned char>(c) == deletedByte; });
}

// The rows of records first to first + count - 1, added to `out`.
void appendRows(const CsvExport& job, RecordFile& data, int32_t first, int32_t count,
                std::string& out) {
    const auto length = std::size_t(job.recordLength);
    int32_t n = first;
    while (n < first + count) {
        const std::string_view block = data.readRecords(n, first + count - n);
        for (std::size_t at = 0; at < block.size(); at += length) {
            const std::string_view record = block.substr(at, length);
            if (!isDeleted(record)) appendCsvRow(out, record, job.layout, job.codePage);
        }
        n += int32_t(block.size() / length);
    }
}

BatchOutcome exportRows(const CsvExport& job, RecordFile& data, ProgressLine& progress) {
    const int64_t records = data.fileLength() / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    progress = startProgress(records, job.recordLength);
    std::string out = job.layout.fields.empty() ? std::string() : csvHeader(job.layout);
    for (int64_t n = 1; n <= records; n += blockRecords) {
        const int signal = job.takeEndSignal != nullptr ? job.takeEndSignal() : 0;
        if (signal != 0) return {0, signal};
        appendRows(job, data, int32_t(n), int32_t(std::min<int64_t>(blockRecords, records - n + 1)),
                   out);
        if (out.size() >= flushSize && !writeOut(out)) return {0, SIGPIPE};
        showProgressDue(progress, std::min(records, n + blockRecords - 1));
    }
    if (!writeOut(out)) return {0, SIGPIPE};
    return {0};
}

BatchOutcome exportFile(const CsvExport& job, ProgressLine& progress) {
    const FileProbe probe = probeFile(job.fileName, OpenFor::reading);
    if (!probe.exists || probe.length == 0) {
        std::cerr << "recpad: " << job.fileShown << ": No such file.\n" << std::flush;
        return {1};
    }
    RecordFile data;
    data.openForReading(job.fileName, job.recordLength);
    const BatchOutcome outcome = exportRows(job, data, progress);
    data.close();
    clearProgress(progress);
    return outcome;
}

}  // namespace

BatchOutcome runCsvExport(const CsvExport& job) {
    ProgressLine progress;
    try {
        return exportFile(job, progress);
    } catch (const ProgramEnd& end) {
        return reportBatchEnd(end, progress);
    }
}

}  // namespace recpad
