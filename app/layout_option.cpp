// The layout of --layout: read whole and checked before the terminal is touched.
#include "app/layout_option.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace recpad {

namespace {

// A layout is a few lines: a larger file (or a device that never ends) is no layout. The
// problem, or empty when the text is read.
std::string readLayoutFile(const std::string& name, std::string& text) {
    constexpr std::size_t largest = std::size_t{1} << 20;
    const std::string shown = shownArgument(name);
    int fd;
    do fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return "cannot read the layout file " + shown + ": " + std::strerror(errno);
    char block[4096];
    std::string problem;
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = "cannot read the layout file " + shown + ": " + std::strerror(errno);
        if (got <= 0) break;
        text.append(block, std::size_t(got));
        if (text.size() > largest) {
            problem = "the layout file " + shown + " is over 1 MiB";
            break;
        }
    }
    ::close(fd);
    return problem;
}

}  // namespace

bool takeLayout(const Options& options, Layout& layout, std::string& problem) {
    if (!options.layout) return true;
    std::string text;
    problem = readLayoutFile(*options.layout, text);
    if (!problem.empty()) return false;
    LayoutReading reading = readLayout(text);
    int line = reading.problemLine;
    std::string fault = reading.problem;
    // LENGTH is a whole number by now, or C; the length a prompt takes is checked there.
    const std::optional<std::string>& given = options.recordLength;
    if (fault.empty() && given && *given != "C" && *given != "c") {
        const auto length = int32_t(std::stoi(*given));
        if (const Field* f = fieldPastRecord(reading.layout, length)) {
            fault =
                "field \"" + f->name + "\" runs past the record length " + std::to_string(length);
            line = reading.lines[std::size_t(f - reading.layout.fields.data())];
        }
    }
    if (!fault.empty()) {
        // The fault may quote the file's cells: shown as any argument is.
        problem = "layout " + shownArgument(*options.layout) + ", line " + std::to_string(line) +
                  ": " + shownArgument(fault);
        return false;
    }
    layout = std::move(reading.layout);
    return true;
}

}  // namespace recpad
