// Telling a copybook from a CSV schema, and choosing among a copybook's records.
#include "records/copybook.h"

#include <algorithm>
#include <cctype>

#include "records/copybook_source.h"

namespace recpad {

namespace {

std::string recordList(const CopybookReading& reading) {
    std::string list;
    for (const CopybookRecord& r : reading.records) {
        if (!list.empty()) list += ", ";
        list += (r.name.empty() ? std::string("(no name)") : r.name) + " (" +
                std::to_string(r.layout.recordLength) + " bytes)";
    }
    return list;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool looksLikeCopybook(std::string_view text) {
    const std::vector<std::string> lines = copybookLines(text);
    const bool someText = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(' ') != std::string::npos;
    });
    if (someText && fixedForm(lines)) return true;
    for (const std::string& line : lines) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 2, "*>") == 0) continue;
        std::size_t end = first;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        return end > first && end - first <= 2 && (end == line.size() || line[end] == ' ');
    }
    return false;
}

int chooseRecord(const CopybookReading& reading, std::string_view name, int32_t length,
                 std::string& problem) {
    const auto& records = reading.records;
    int chosen = -1;
    if (!name.empty()) {
        for (std::size_t i = 0; i < records.size() && chosen < 0; ++i)
            if (records[i].name == upper(name)) chosen = int(i);
        if (chosen < 0) {
            problem =
                "the copybook has no 01 level " + upper(name) + "; it has " + recordList(reading);
            return -1;
        }
    } else if (records.size() == 1) {
        chosen = 0;
    } else {
        for (std::size_t i = 0; i < records.size() && chosen < 0 && length > 0; ++i)
            if (records[i].layout.recordLength == length) chosen = int(i);
        if (chosen < 0) {
            problem = (length > 0 ? "no 01 level of the copybook is " + std::to_string(length) +
                                        " bytes long"
                                  : std::string("the copybook has several 01 levels")) +
                      ": " + recordList(reading) + "; choose one with --record NAME";
            return -1;
        }
    }
    const Layout& layout = records[std::size_t(chosen)].layout;
    if (length > 0 && layout.recordLength > length) {
        problem = "the record " +
                  (layout.recordName.empty() ? std::string("of the copybook") : layout.recordName) +
                  " is " + std::to_string(layout.recordLength) +
                  " bytes long, longer than the record length " + std::to_string(length);
        return -1;
    }
    return chosen;
}

}  // namespace recpad
