// What the work done without the editor shares: its outcome, the live progress line on
// standard error while that is a terminal (records so far, the share of the file, the speed),
// and the report of an error that ends it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/program_end.h"

namespace recpad {

struct BatchOutcome {
    int status = 0;     // the exit status
    int endSignal = 0;  // the signal that stopped the work, or 0
};

struct ProgressLine {
    using Clock = std::chrono::steady_clock;
    bool live = false;  // standard error is a terminal
    int64_t count = 0;  // records in all
    int32_t recordLength = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point lastShown{};
    bool shown = false;
};

// A line for standard error when it is a terminal, ready for `count` records.
ProgressLine startProgress(int64_t count, int32_t recordLength);
// Shows the records read so far, at most ten times a second.
void showProgressDue(ProgressLine& p, int64_t read);
// Takes the line away again, so the next text stands on a clean line.
void clearProgress(const ProgressLine& p);

// All of `text` to standard output (its control characters shown as \xNN when that is a
// terminal); false when its reader has gone, which ends the work as the SIGPIPE that recpad
// ignores would have. A write refused is an error (61 on a full disk).
bool writeOutput(std::string_view text);

// A record of bytes 250 alone is a deleted record, left out of every output.
bool isDeleted(std::string_view record);

// An error or a break that ended the work: every file closed, the line taken away, the error
// report on standard error; the exit status that tells it.
BatchOutcome reportBatchEnd(const ProgramEnd& end, const ProgressLine& p);

// The work, with an error or a break that ends it reported as reportBatchEnd does.
template <class Job>
BatchOutcome runReported(BatchOutcome (*work)(const Job&, ProgressLine&), const Job& job) {
    ProgressLine progress;
    try {
        return work(job, progress);
    } catch (const ProgramEnd& end) {
        return reportBatchEnd(end, progress);
    }
}

// Whether the data file is there and holds bytes; else standard error says "No such file.", as
// the editor's name prompt would.
bool dataFileThere(const std::string& name, std::string_view shown);

}  // namespace recpad
