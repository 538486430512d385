// The program's ends: the numbered error, its report, and the closing dialogue.
#include "console/program_end.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "console/console.h"
#include "console/terminal.h"

namespace recpad {

namespace {

// The source file's own name, not the path it was built from, so the address stays the same
// from one build to the next.
std::uint_least16_t fileHash(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<std::uint_least16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

void closingDialogue(Console& console) {
    console.newLine();
    console.printText("Hit any key to return to system");
    if (console.terminal) {
        console.terminal->present(console);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    console.discardPendingKeys();
    try {
        while (console.pollKey().empty()) {
        }
    } catch (const ProgramEnd& stop) {
        // The end of input, or a signal, ends the wait: the program is ending anyway.
        if (stop.kind != ProgramEnd::Kind::inputEnded && stop.kind != ProgramEnd::Kind::signal)
            throw;
    }
    console.newLine();
}

}  // namespace

void failWithError(int number, std::source_location where) {
    throw ProgramEnd{ProgramEnd::Kind::error, number, 0, where.line(), where.file_name()};
}

std::string errorReport(const ProgramEnd& end) {
    char report[96];
    std::snprintf(report, sizeof report, "Error %02d occurred in module %-8s at address %04X:%04X",
                  end.errorNumber, "RECPAD", unsigned(fileHash(end.file ? end.file : "")),
                  unsigned(end.line & 0xFFFFu));
    return report;
}

int exitStatus(const ProgramEnd& end) {
    constexpr int keysRanOut = 1;
    switch (end.kind) {
        case ProgramEnd::Kind::normal:
        case ProgramEnd::Kind::breakKey:
            return 0;
        case ProgramEnd::Kind::inputEnded:
            return keysRanOut;
        case ProgramEnd::Kind::error:
            return end.errorNumber;
        case ProgramEnd::Kind::signal:
            break;
    }
    return 128 + end.signalNumber;  // the shell's way of telling a signal, where one is needed
}

// A finishing command ends with the screen as it left it, and a signal from outside ends at
// once: only a break, the end of input (which ends as a break does) and an error hold the
// user with the closing dialogue.
void finishProgram(Console& console, const ProgramEnd& end) {
    if (end.kind == ProgramEnd::Kind::error) {
        console.newLine();
        console.printText(errorReport(end), true);
    }
    const bool heldUp = end.kind == ProgramEnd::Kind::breakKey ||
                        end.kind == ProgramEnd::Kind::inputEnded ||
                        end.kind == ProgramEnd::Kind::error;
    if (heldUp && console.interactive) closingDialogue(console);
}

}  // namespace recpad
