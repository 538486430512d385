// Only the items whose bytes can be invalid are looked at (zoned and packed numbers, IEEE
// floats), through a decoder that writes no text; the file is read in the large blocks of the
// read-ahead, so a check runs near the speed of the page cache in a few MiB.
#include "app/check_command.h"

#include <array>
#include <csignal>
#include <iostream>
#include <limits>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "base/errors.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/record_file.h"
#include "records/record_types.h"
#include "records/value_rows.h"

namespace recpad {

namespace {

constexpr std::size_t recordsShown = 5;  // record numbers told per field

struct FieldTally {
    int64_t count = 0;
    std::array<int64_t, recordsShown> records{};
    ValueFault first;
};

// The items each record type can hold invalid values in, and what was found.
struct Checker {
    const CheckJob& job;
    ValueOptions values;
    std::vector<ValueColumns> columns;  // per type, checkable items only
    std::vector<FieldTally> tally;      // per field of the layout
    int64_t checked = 0, invalidValues = 0, invalidRecords = 0;

    explicit Checker(const CheckJob& checkJob)
        : job(checkJob),
          values(valueOptions(job.layout, job.codePage)),
          columns(checkedColumns(job.layout, values)),
          tally(job.layout.fields.size()) {}

    void record(std::string_view bytes, int64_t number) {
        if (isDeleted(bytes)) return;
        ++checked;
        const Layout& layout = job.layout;
        const ValueColumns& c = columns[std::size_t(recordType(layout, bytes))];
        bool faulty = false;
        for (const Field* f : c.fields) {
            if (f->dependsOn >= 0 && fieldUnused(layout, *f, bytes, values)) continue;
            const ValueFault fault = valueFault(*f, bytes, values);
            if (!fault.faulty()) continue;
            FieldTally& t = tally[std::size_t(f - layout.fields.data())];
            if (t.count == 0) t.first = fault;
            if (std::size_t(t.count) < recordsShown) t.records[std::size_t(t.count)] = number;
            ++t.count;
            ++invalidValues;
            faulty = true;
        }
        invalidRecords += faulty ? 1 : 0;
    }

    void block(std::string_view records, int64_t first) {
        const auto length = std::size_t(job.recordLength);
        for (std::size_t at = 0; at + length <= records.size(); at += length)
            record(records.substr(at, length), first + int64_t(at / length));
    }
};

std::string plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "PRICE (columns 20-24): 2 invalid values, in records 4, 9; record 4: bad sign nibble 7"
std::string fieldLine(const Field& f, const FieldTally& t) {
    std::string line = f.name + " (columns " + std::to_string(f.start) + "-" +
                       std::to_string(f.end()) +
                       "): " + plural(t.count, "invalid value", "invalid values") +
                       (t.count == 1 ? ", in record " : ", in records ");
    const std::size_t shown = std::min<std::size_t>(recordsShown, std::size_t(t.count));
    for (std::size_t i = 0; i < shown; ++i)
        line += (i > 0 ? ", " : "") + std::to_string(t.records[i]);
    if (std::size_t(t.count) > shown) line += ", ...";
    return line + "; record " + std::to_string(t.records[0]) + ": " + faultText(t.first) + "\n";
}

std::string report(const Checker& c) {
    std::string text;
    for (std::size_t i = 0; i < c.tally.size(); ++i)
        if (c.tally[i].count > 0) text += fieldLine(c.job.layout.fields[i], c.tally[i]);
    text += plural(c.checked, "record", "records") + " checked: ";
    if (c.invalidValues == 0) return text + "every value valid\n";
    return text + plural(c.invalidValues, "invalid value", "invalid values") + " in " +
           plural(c.invalidRecords, "record", "records") + "\n";
}

BatchOutcome checkFile(const CheckJob& job, ProgressLine& progress) {
    if (!dataFileThere(job.fileName, job.fileShown)) return {refusedStatus};
    RecordFile data;
    data.openForReading(job.fileName, job.recordLength);
    const int64_t records = data.fileLength() / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    progress = startProgress(records, job.recordLength);
    Checker checker(job);
    for (int64_t n = 1; n <= records;) {
        const int signal = job.takeEndSignal != nullptr ? job.takeEndSignal() : 0;
        if (signal != 0) return {0, signal};
        const std::string_view block = data.readRecords(int32_t(n), int32_t(records - n + 1));
        checker.block(block, n);
        n += int64_t(block.size()) / job.recordLength;
        showProgressDue(progress, n - 1);
    }
    data.close();
    clearProgress(progress);
    if (!writeOutput(report(checker))) return {0, SIGPIPE};
    return {checker.invalidValues == 0 ? 0 : refusedStatus};
}

}  // namespace

BatchOutcome runCheck(const CheckJob& job) {
    return runReported(checkFile, job);
}

}  // namespace recpad
