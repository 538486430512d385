// The program's ends: the numbered error and its report.
#include "base/program_end.h"

#include <cstdio>
#include <cstring>
#include <string_view>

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

}  // namespace

void failWithError(int number, std::source_location where) {
    failWithError(number, {}, 0, where);
}

void failWithError(int number, const std::string& fileName, int systemError,
                   std::source_location where) {
    throw ProgramEnd{ProgramEnd::Kind::error, number,   0,          where.line(),
                     where.file_name(),       fileName, systemError};
}

void failWithReason(int number, const std::string& fileName, std::string reason,
                    std::source_location where) {
    ProgramEnd end{ProgramEnd::Kind::error, number, 0, where.line(), where.file_name(), fileName};
    end.reason = std::move(reason);
    throw end;
}

std::string systemReason(const ProgramEnd& end) {
    if (end.kind != ProgramEnd::Kind::error) return {};
    if (end.systemError == 0 && end.reason.empty()) return {};
    std::string name = end.fileName;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = '?';
    return "recpad: " + name + ": " +
           (end.systemError != 0 ? std::string(std::strerror(end.systemError)) : end.reason);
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

}  // namespace recpad
