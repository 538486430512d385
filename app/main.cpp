// Entry point: takes over the terminal, runs the program sequence, and handles every end.
#include "console/console.h"
#include "console/program_end.h"
#include "console/record_file.h"
#include "console/terminal.h"
#include "editor/editor.h"
#include "editor/startup.h"

int main() {
    using namespace recpad;
    Terminal terminal;
    Console console;
    if (terminal.start()) console.terminal = &terminal;
    ProgramEnd end;
    try {
        Editor editor(console);
        runProgram(editor);
    } catch (const ProgramEnd& e) {
        end = e;
    }
    RecordFile::closeAll();
    finishProgram(console, end);
    terminal.restore();
    return 0;
}
