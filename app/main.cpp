// Entry point: reads the command line, takes over the terminal, runs the program sequence, and
// handles every end.
#include <iostream>
#include <span>

#include "app/options.h"
#include "console/base/program_end.h"
#include "console/files/record_file.h"
#include "console/screen/closing.h"
#include "console/screen/console.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal.h"
#include "console/text/glyphs.h"
#include "editor/editor.h"
#include "editor/startup.h"

namespace {

using namespace recpad;

// The answers of the command line as the prompts take them: a name in CP437, as typed names
// are. False, with the problem, when the name cannot be given that way.
bool takeAnswers(const Options& options, GivenAnswers& given, std::string& problem) {
    if (options.fileName) {
        given.fileName = cp437FileName(*options.fileName);
        if (!given.fileName) {
            problem =
                "FILE holds a character that code page 437 cannot show, or bytes that "
                "are no UTF-8";
            return false;
        }
    }
    given.recordLength = options.recordLength;
    return true;
}

int runEditor(const GivenAnswers& given, bool readOnly) {
    Terminal terminal;
    terminal.start();
    Console console;
    console.terminal = terminal.link();  // keys come through it even when stdin is a file or a pipe
    console.interactive = terminal.interactive();
    ProgramEnd end;
    try {
        Editor editor(console);
        editor.given = given;
        editor.readOnly = readOnly;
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
    if (end.kind == ProgramEnd::Kind::error) std::cerr << errorReport(end) << "\n" << std::flush;
    if (end.kind == ProgramEnd::Kind::signal) signals::endBySignal(end.signalNumber);
    return exitStatus(end);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line is read before the terminal is touched: help, the version and usage
    // errors leave its modes and screen as they are.
    const ParsedCommandLine line =
        parseCommandLine(std::span<const char* const>(argv + 1, std::size_t(argc - 1)));
    std::string problem = line.problem;
    GivenAnswers given;
    if (problem.empty() && !line.options.help && !line.options.version)
        takeAnswers(line.options, given, problem);
    if (!problem.empty()) {
        std::cerr << usageError(problem) << "\n" << std::flush;
        return usageStatus;
    }
    if (line.options.help) {
        std::cout << helpText() << std::flush;
        return 0;
    }
    if (line.options.version) {
        std::cout << versionText() << std::flush;
        return 0;
    }
    return runEditor(given, line.options.readOnly);
}
