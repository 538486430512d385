// Entry point: takes over the terminal, runs the program sequence, and handles every end.
#include <iostream>

#include "console/console.h"
#include "console/program_end.h"
#include "console/record_file.h"
#include "console/terminal.h"
#include "editor/editor.h"
#include "editor/startup.h"

int main() {
    using namespace recpad;
    Terminal terminal;
    terminal.start();
    Console console;
    console.terminal = &terminal;  // keys come through it even when stdin is a file or a pipe
    console.interactive = terminal.interactive();
    ProgramEnd end;
    try {
        Editor editor(console);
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
    return 0;
}
