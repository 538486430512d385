// How the program ends: normally, by a break, by an error, or because a signal or the end of
// input stopped it. Ends travel as ProgramEnd exceptions that only main (or a test driver)
// catches; every file is closed by unwinding before the end is reported (console/screen/closing.h).
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace recpad {

struct ProgramEnd {
    enum class Kind {
        normal,      // a finishing command
        breakKey,    // Ctrl-C at a line input: "*Break*" is already on the screen
        inputEnded,  // the keyboard ended (end of file, hang-up): ends as a break does
        signal,      // SIGTERM, SIGHUP, SIGINT or SIGQUIT from outside
        error,       // a numbered error
    };
    Kind kind = Kind::normal;
    int errorNumber = 0;
    int signalNumber = 0;
    std::uint_least32_t line = 0;  // where an error was raised
    const char* file = "";
    // An error the system gave a reason for: the name it concerns, as the system takes it, and
    // the reason (errno); 0 when there is none.
    std::string fileName{};
    int systemError = 0;
    std::string reason{};  // recpad's own, where the system gave none
};

[[noreturn]] void failWithError(int number,
                                std::source_location where = std::source_location::current());
// The same with the system's reason and the name of the file it concerns.
[[noreturn]] void failWithError(int number, const std::string& fileName, int systemError,
                                std::source_location where = std::source_location::current());

// The same with a reason of recpad's own.
[[noreturn]] void failWithReason(int number, const std::string& fileName, std::string reason,
                                 std::source_location where = std::source_location::current());

// "Error 05 occurred in module RECPAD   at address 1A2B:0042"
std::string errorReport(const ProgramEnd& end);
// "recpad: /data/x.dat: Is a directory", for the shell once the terminal is restored; empty
// when the error has no reason. A control byte of the name is shown as '?'.
std::string systemReason(const ProgramEnd& end);

// The exit status a script sees: 0 after a finishing command or a break the user chose, the
// error number after an error report, 1 when the keys ran out first. An end by a signal is
// the signal's own (signals::endBySignal), not a status.
int exitStatus(const ProgramEnd& end);

}  // namespace recpad
