// The layout of --layout: read whole and checked before the terminal is touched.
#include "app/layout_option.h"

#include <fstream>

namespace recpad {

// A layout is a few lines: a larger file (or a device that never ends) is no layout.
namespace {

bool readLayoutFile(const std::string& name, std::string& text) {
    constexpr std::size_t largest = std::size_t{1} << 20;
    std::ifstream in(name, std::ios::binary);
    char block[4096];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        text.append(block, std::size_t(in.gcount()));
        if (text.size() > largest) return false;
    }
    // A read that fails (a directory, say) sets badbit; a missing file leaves it unopened.
    return in.is_open() && !in.bad();
}

}  // namespace

bool takeLayout(const Options& options, Layout& layout, std::string& problem) {
    if (!options.layout) return true;
    std::string text;
    if (!readLayoutFile(*options.layout, text)) {
        problem = "cannot read the layout file " + shownArgument(*options.layout) +
                  ", or it is over 1 MiB";
        return false;
    }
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
