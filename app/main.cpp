// Entry point: reads the command line, takes over the terminal, runs the program sequence, and
// handles every end.
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "app/batch_transfer.h"
#include "app/change_command.h"
#include "app/check_command.h"
#include "app/csv_export.h"
#include "app/guess_command.h"
#include "app/layout_option.h"
#include "app/options.h"
#include "base/program_end.h"
#include "console/screen/closing.h"
#include "console/screen/console.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"
#include "editor/commands.h"
#include "editor/editor.h"
#include "editor/startup.h"
#include "files/record_file.h"
#include "records/record_types.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace {

using namespace recpad;

// A name of the command line as the editor takes a typed one: in CP437. Empty, with the
// problem, when the name cannot be given that way.
std::optional<std::string> takeName(const std::string& name, const char* what,
                                    std::string& problem) {
    std::optional<std::string> cp437 = cp437FileName(name);
    if (!cp437)
        problem = std::string(what) +
                  " holds a character that code page 437 cannot show, or bytes that are no UTF-8";
    return cp437;
}

// The answers of the command line as the prompts take them. False, with the problem, when a
// name cannot be given.
bool takeAnswers(const Options& options, GivenAnswers& given, std::string& problem) {
    if (options.fileName) {
        given.fileName = takeName(*options.fileName, "FILE", problem);
        if (!given.fileName) return false;
    }
    given.recordLength = options.recordLength;
    return true;
}

// FILE and LENGTH into a job of work without the editor: the name as the system takes it and
// as messages show it. False, with the problem, when the name cannot be given.
template <class Job>
bool takeDataFile(const Options& options, Job& job, std::string& problem) {
    std::optional<std::string> file = takeName(*options.fileName, "FILE", problem);
    if (!file) return false;
    job.fileName = *file;
    job.fileShown = shownArgument(*options.fileName);
    job.recordLength = std::stoi(*options.recordLength);  // checked: 1 to 2048
    return true;
}

bool takeTransfer(const Options& options, BatchTransfer& job, std::string& problem) {
    if (!takeDataFile(options, job, problem)) return false;
    std::optional<std::string> target = takeName(*options.target, "TARGET", problem);
    if (!target) return false;
    job.targetName = *target;
    job.targetShown = shownArgument(*options.target);
    job.force = options.force;
    return true;
}

bool takeGuess(const Options& options, GuessCommand& guess, std::string& problem) {
    std::optional<std::string> file = takeName(*options.fileName, "FILE", problem);
    if (!file) return false;
    guess.fileName = *file;
    guess.fileShown = shownArgument(*options.fileName);
    guess.codePage = codePageIndex(options);
    return true;
}

bool takeExport(const Options& options, CsvExport& job, std::string& problem) {
    if (!takeDataFile(options, job, problem) || !takeLayout(options, job.layout, problem))
        return false;
    job.codePage = codePageIndex(options);
    job.json = options.json;
    if (options.records) job.range = *readRecordRange(*options.records);  // checked
    if (options.csvType) job.csvType = findType(job.layout, *options.csvType);
    if (job.csvType < 0)
        problem = "--csv-type " + shownArgument(*options.csvType) + " names no type of --type";
    return job.csvType >= 0;
}

bool takeCheck(const Options& options, CheckJob& job, std::string& problem) {
    if (!takeDataFile(options, job, problem) || !takeLayout(options, job.layout, problem))
        return false;
    job.codePage = codePageIndex(options);
    return true;
}

bool takeChange(const Options& options, ChangeCommand& job, std::string& problem) {
    Layout layout;
    if (!takeDataFile(options, job, problem) || !takeLayout(options, layout, problem)) return false;
    job.dryRun = options.dryRun;
    problem = takeChangeRequest(options, layout, codePageIndex(options), job.request);
    return problem.empty();
}

// Work without the editor stops between blocks on an end signal, which then ends the process.
template <class Job>
int runWithoutEditor(Job& job, BatchOutcome (*run)(const Job&)) {
    signals::installEndSignals();
    job.takeEndSignal = [] { return signals::take().endSignal; };
    const BatchOutcome outcome = run(job);
    if (outcome.endSignal != 0) signals::endBySignal(outcome.endSignal);
    return outcome.status;
}

int runEditor(const Options& options, const GivenAnswers& given, const Layout& layout,
              const CopybookReading& choices) {
    Terminal terminal;
    terminal.start();
    Console console;
    console.terminal = terminal.link();  // keys come through it even when stdin is a file or a pipe
    console.interactive = terminal.interactive();
    ProgramEnd end;
    try {
        Editor editor(console);
        editor.given = given;
        editor.readOnly = options.readOnly;
        editor.codePage = codePageIndex(options);
        editor.layout = layout;
        editor.layoutChoices = choices;
        runProgram(editor);
    } catch (const ProgramEnd& e) {
        end = e;
    }
    // Unwinding has closed the editor's files already; a file still open that fails to close
    // is reported, unless an error is being reported anyway.
    try {
        RecordFile::closeAll();
    } catch (const ProgramEnd& e) {
        if (end.kind != ProgramEnd::Kind::error) end = e;
    }
    try {
        finishProgram(console, end);
    } catch (const ProgramEnd&) {
        // A signal while the report or the closing dialogue is printed: the end goes on.
    }
    terminal.restore();
    if (end.kind == ProgramEnd::Kind::error) {
        std::cerr << errorReport(end) << "\n";
        if (const std::string reason = systemReason(end); !reason.empty())
            std::cerr << reason << "\n";
        std::cerr << std::flush;
    }
    if (end.kind == ProgramEnd::Kind::signal) signals::endBySignal(end.signalNumber);
    return exitStatus(end);
}

// Help and the version are all the program was asked for: output that could not be written
// is no success.
int printed(const std::string& text) {
    std::cout << text << std::flush;
    return std::cout ? 0 : refusedStatus;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before the terminal is touched: help, the version and usage
    // errors leave its modes and screen as they are.
    const ParsedCommandLine line =
        parseCommandLine(std::span<const char* const>(argv + 1, std::size_t(argc - 1)));
    const Options& options = line.options;
    std::string problem = line.problem;
    GivenAnswers given;
    BatchTransfer job;
    GuessCommand guess;
    Layout layout;
    CopybookReading choices;  // several 01 levels, chosen by the length at its prompt
    CsvExport csv;
    ChangeCommand change;
    CheckJob check;
    const bool batch = options.target.has_value();
    if (problem.empty() && !options.help && !options.version && !options.listKeys) {
        if (batch)
            takeTransfer(options, job, problem);
        else if (options.guess)
            takeGuess(options, guess, problem);
        else if (options.csv || options.json)
            takeExport(options, csv, problem);
        else if (options.change)
            takeChange(options, change, problem);
        else if (options.check)
            takeCheck(options, check, problem);
        else
            takeAnswers(options, given, problem) && takeLayout(options, layout, choices, problem);
    }
    if (!problem.empty()) {
        std::cerr << usageError(problem) << "\n" << std::flush;
        return usageStatus;
    }
    if (options.help) return printed(helpText());
    if (options.version) return printed(versionText());
    if (options.listKeys) return printed(keyListText());
    if (batch) return runWithoutEditor(job, runBatchTransfer);
    if (options.guess) return runGuess(guess);
    if (options.csv || options.json) return runWithoutEditor(csv, runCsvExport);
    if (options.change) return runWithoutEditor(change, runChangeCommand);
    if (options.check) return runWithoutEditor(check, runCheck);
    return runEditor(options, given, layout, choices);
}
