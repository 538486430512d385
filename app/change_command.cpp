// The change reads the data file in the blocks of its read-ahead, changes the hits of each
// block in the block itself, and writes every run of adjacent changed records with one
// pwrite: a record is written whole or not at all, and only a record that changed.
#include "app/change_command.h"

#include <cstdio>
#include <iostream>
#include <limits>
#include <span>
#include <string_view>

#include "base/errors.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/record_file.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

std::string characterName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(c));
    return name;
}

// The problem of one side of FIND=REPLACEMENT, or empty, with its bytes into `bytes`.
std::string takeSide(std::string_view text, const char* side, bool hex, int page,
                     std::string& bytes) {
    if (text.empty()) return {};
    const TextBytes taken = argumentBytes(text, hex, page);
    if (taken.fault == TextBytes::Fault::badHex)
        return std::string(side) + " of --change is no hex digits, two to a byte";
    if (taken.fault == TextBytes::Fault::notInPage)
        return std::string(side) + " of --change holds " + characterName(taken.missing) +
               ", which code page " + std::string(codePage(page).name) + " has no byte for";
    bytes = taken.bytes;
    return {};
}

struct Block {
    std::span<char> bytes;  // whole records, changed in place
    int32_t first = 0;      // the record number of its first record
};

// Changes the block's hits; writes each run of adjacent changed records at once.
void changeBlock(const ChangeCommand& job, RecordFile& data, const RecordChanger& changer,
                 const Block& block, ChangeCounts& counts) {
    const auto length = std::size_t(job.recordLength);
    BlockSink sink;
    if (!job.dryRun)
        sink.write = [&](std::size_t first, std::size_t count) {
            data.writeRecords(block.first + int32_t(first), block.bytes.data() + first * length,
                              int32_t(count));
        };
    recpad::changeBlock(changer, block.bytes, length, counts, sink);
}

void printCounts(const ChangeCommand& job, const ChangeCounts& counts) {
    std::cout << counts.changes << " changes in " << counts.records << " records"
              << (job.dryRun ? " (dry run: nothing written)" : "") << "\n";
    if (counts.wouldLoseText > 0)
        std::cout << counts.wouldLoseText
                  << " hits left unchanged: their columns would lose bytes that are not blanks\n";
    if (counts.inDeleted > 0)
        std::cout << counts.inDeleted << " hits left unchanged: in deleted records\n";
    std::cout << std::flush;
}

// Every block of the file, or up to the block an end signal came before.
BatchOutcome changeFile(const ChangeCommand& job, RecordFile& data, ProgressLine& progress,
                        ChangeCounts& counts) {
    const int64_t records = data.fileLength() / job.recordLength;
    if (records > std::numeric_limits<int32_t>::max()) failWithError(error::badPosition);
    progress = startProgress(records, job.recordLength);
    const RecordChanger changer(job.request);
    for (int64_t n = 1; n <= records;) {
        const int signal = job.takeEndSignal != nullptr ? job.takeEndSignal() : 0;
        if (signal != 0) {
            clearProgress(progress);
            std::cerr << "recpad: stopped at record " << n << " of " << records
                      << "; the records changed before it stay changed\n";
            return {0, signal};
        }
        const std::span<char> bytes = data.takeRecords(int32_t(n), int32_t(records - n + 1));
        changeBlock(job, data, changer, {bytes, int32_t(n)}, counts);
        n += int64_t(bytes.size()) / job.recordLength;
        showProgressDue(progress, n - 1);
    }
    clearProgress(progress);
    return {counts.found() > 0 ? 0 : refusedStatus};
}

BatchOutcome change(const ChangeCommand& job, ProgressLine& progress) {
    if (!dataFileThere(job.fileName, job.fileShown)) return {refusedStatus};
    RecordFile data;
    if (job.dryRun)
        data.openForReading(job.fileName, job.recordLength);
    else
        data.openForChanging(job.fileName, job.recordLength);
    ChangeCounts counts;
    const BatchOutcome outcome = changeFile(job, data, progress, counts);
    data.close();
    printCounts(job, counts);
    return outcome;
}

}  // namespace

std::string takeChangeRequest(const Options& options, const Layout& layout, int page,
                              ChangeRequest& request) {
    const std::string& pair = *options.change;
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) return "--change needs FIND=REPLACEMENT";
    if (equals == 0) return "the FIND of --change is empty";
    FindRequest& find = request.find;
    find.hex = options.hex;
    find.anyCase = options.anyCase;
    find.codePage = page;
    if (options.columns && !takeColumns(find, *options.columns, &layout))
        return "--columns '" + shownArgument(*options.columns) +
               "' is neither n-m, n- nor a field of the layout";
    const std::string_view text(pair);
    std::string problem = takeSide(text.substr(0, equals), "FIND", find.hex, page, find.bytes);
    if (problem.empty())
        problem =
            takeSide(text.substr(equals + 1), "REPLACEMENT", find.hex, page, request.replacement);
    if (problem.empty() && !changeFits(request))
        problem = "FIND and REPLACEMENT differ in length (" + std::to_string(find.bytes.size()) +
                  " and " + std::to_string(request.replacement.size()) +
                  " bytes), which only --columns allows";
    return problem;
}

BatchOutcome runChangeCommand(const ChangeCommand& job) {
    return runReported(change, job);
}

}  // namespace recpad
