// The layout of --layout: read whole and checked before the terminal is touched.
#include "app/layout_option.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "records/copybook.h"
#include "records/record_types.h"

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

// LENGTH when it is given as a number (it is a whole number by now, or C), else 0; the length
// a prompt takes is checked there.
int32_t givenLength(const Options& options) {
    const std::optional<std::string>& given = options.recordLength;
    if (!given || *given == "C" || *given == "c") return 0;
    return int32_t(std::stoi(*given));
}

bool takeSchema(const Options& options, const std::string& text, Layout& layout,
                std::string& problem) {
    if (options.record || options.binaryOrder || options.floatFormat) {
        problem = "--record, --binary-order and --float go with a copybook, and " +
                  shownArgument(*options.layout) + " is a CSV schema";
        return false;
    }
    if (!options.types.empty() || options.check) {
        problem = std::string(options.check ? "--check" : "--type") +
                  " goes with a copybook, and " + shownArgument(*options.layout) +
                  " is a CSV schema";
        return false;
    }
    LayoutReading reading = readLayout(text);
    int line = reading.problemLine;
    std::string fault = reading.problem;
    const int32_t length = givenLength(options);
    if (fault.empty() && length > 0) {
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

// The byte order, the float format and the record types: the problem, or empty.
std::string takeOrders(const Options& options, Layout& layout) {
    layout.littleEndian = options.binaryOrder == "little";
    layout.ieeeFloat = options.floatFormat == "ieee";
    for (const std::string& rule : options.types) {
        const std::string fault = addTypeRule(layout, rule, codePageIndex(options));
        if (!fault.empty()) return "--type " + shownArgument(rule) + ": " + shownArgument(fault);
    }
    return {};
}

bool takeCopybook(const Options& options, const std::string& text, Layout& layout,
                  CopybookReading* choices, std::string& problem) {
    CopybookReading reading = readCopybook(text);
    const std::string shown = "copybook " + shownArgument(*options.layout);
    if (!reading.problem.text.empty()) {
        problem = shown + ", line " + std::to_string(reading.problem.at.line) + ", column " +
                  std::to_string(reading.problem.at.column) + ": " +
                  shownArgument(reading.problem.text);
        return false;
    }
    if (choices != nullptr && reading.records.size() > 1 && !options.record &&
        givenLength(options) == 0) {
        // The rules of --type hold for the 01 levels that have their fields; the length
        // chooses among them later.
        std::string fault;
        bool anyTaken = false;
        for (CopybookRecord& r : reading.records) {
            const std::string rFault = takeOrders(options, r.layout);
            anyTaken = anyTaken || rFault.empty();
            if (fault.empty()) fault = rFault;
        }
        if (!anyTaken) {
            problem = fault;
            return false;
        }
        *choices = std::move(reading);
        return true;
    }
    std::string fault;
    const int chosen =
        chooseRecord(reading, options.record.value_or(""), givenLength(options), fault);
    if (chosen < 0) {
        problem = shown + ": " + shownArgument(fault);
        return false;
    }
    layout = std::move(reading.records[std::size_t(chosen)].layout);
    if (fault = takeOrders(options, layout); !fault.empty()) {
        problem = fault;
        return false;
    }
    return true;
}

bool takeAnyLayout(const Options& options, Layout& layout, CopybookReading* choices,
                   std::string& problem) {
    if (!options.layout) return true;
    std::string text;
    problem = readLayoutFile(*options.layout, text);
    if (!problem.empty()) return false;
    if (looksLikeCopybook(text)) return takeCopybook(options, text, layout, choices, problem);
    return takeSchema(options, text, layout, problem);
}

}  // namespace

bool takeLayout(const Options& options, Layout& layout, std::string& problem) {
    return takeAnyLayout(options, layout, nullptr, problem);
}

bool takeLayout(const Options& options, Layout& layout, CopybookReading& choices,
                std::string& problem) {
    return takeAnyLayout(options, layout, &choices, problem);
}

}  // namespace recpad
