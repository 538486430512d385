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
#include "app/value_export.h"
#include "base/errors.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/record_file.h"
#include "records/csv_rows.h"

namespace recpad {

namespace {

// The size is checked after a whole block, so the buffer can grow past this 1 MiB by up to one
// block's rows.
constexpr std::size_t flushSize = std::size_t{1} << 20;
constexpr int32_t blockRecords = 4096;

// All of `out` to standard output, then cleared.
bool writeOut(std::string& out) {
    if (!writeOutput(out)) return false;
    out.clear();
    return true;
}

// The rows of records first to first + count - 1, added to `out`.
void appendRows(const CsvExport& job, RecordFile& data, int32_t first, int32_t count,
                std::string& out) {
    const auto length = std::size_t(job.recordLength);
    int32_t n = first;
    while (n < first + count) {
        // The block may hold fewer records than asked for, so `n` advances by the number received
        // and the loop asks for the rest.
        const std::string_view block = data.readRecords(n, first + count - n);
        for (std::size_t at = 0; at < block.size(); at += length) {
            const std::string_view record = block.substr(at, length);
            if (!isDeleted(record)) appendCsvRow(out, record, job.layout, job.codePage);
        }
        n += int32_t(block.size() / length);
    }
}

BatchOutcome exportRows(const CsvExport& job, RecordFile& data, RecordRange range,
                        ProgressLine& progress) {
    std::string out = job.layout.fields.empty() ? std::string() : csvHeader(job.layout);
    for (int64_t n = range.first; n <= range.last; n += blockRecords) {
        const int signal = job.takeEndSignal != nullptr ? job.takeEndSignal() : 0;
        if (signal != 0) return {0, signal};
        appendRows(job, data, int32_t(n),
                   int32_t(std::min<int64_t>(blockRecords, range.last - n + 1)), out);
        if (out.size() >= flushSize && !writeOut(out)) return {0, SIGPIPE};
        showProgressDue(progress, std::min(range.last, n + blockRecords - 1) - range.first + 1);
    }
    if (!writeOut(out)) return {0, SIGPIPE};
    return {0};
}

// Invalid values are told once, at the end, so that the rows before stay readable.
BatchOutcome tellInvalid(const CsvExport& job, int64_t invalid) {
    if (invalid == 0) return {0};
    std::cerr << "recpad: " << invalid << (invalid == 1 ? " value was" : " values were")
              << " invalid, written as " << (job.json ? "null" : "empty cells") << "\n"
              << std::flush;
    return {refusedStatus};
}

// The records of --records that the file holds.
RecordRange recordsWritten(const CsvExport& job, RecordFile& data) {
    const int64_t records = data.fileLength() / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    RecordRange range = job.range;
    range.last = range.last > 0 ? std::min(range.last, records) : records;
    return range;
}

BatchOutcome exportFile(const CsvExport& job, ProgressLine& progress) {
    if (!dataFileThere(job.fileName, job.fileShown)) return {refusedStatus};
    RecordFile data;
    data.openForReading(job.fileName, job.recordLength);
    const RecordRange range = recordsWritten(job, data);
    progress = startProgress(std::max<int64_t>(0, range.last - range.first + 1), job.recordLength);
    int64_t invalid = 0;
    const BatchOutcome outcome = job.layout.copybook || job.json
                                     ? exportValues(job, data, range, progress, invalid)
                                     : exportRows(job, data, range, progress);
    data.close();
    clearProgress(progress);
    if (outcome.endSignal != 0) return outcome;
    return tellInvalid(job, invalid);
}

}  // namespace

BatchOutcome runCsvExport(const CsvExport& job) {
    return runReported(exportFile, job);
}

}  // namespace recpad
