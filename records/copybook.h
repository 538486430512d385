// A COBOL copybook as layouts: one per 01 (or 77) level, each the record's elementary items
// with their offsets, lengths and types as cobc works them out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/copybook_parser.h"
#include "records/layout.h"

namespace recpad {

struct CopybookRecord {
    std::string name;  // the 01 level's name; empty for a copybook of 05 levels only
    SourcePosition at;
    Layout layout;
};

struct CopybookReading {
    std::vector<CopybookRecord> records;
    CopybookProblem problem;  // problem.text empty when the copybook is sound
};

CopybookReading readCopybook(std::string_view text);

// True when the text is a copybook rather than a CSV schema: its first line that is not blank
// and no comment starts with a level number and a blank, or the file is in fixed form.
bool looksLikeCopybook(std::string_view text);

// The record to use: the one named (`name` not empty), else the only one, else the first of
// the record `length` (0 when it is not known yet). -1 when none fits, with the problem.
int chooseRecord(const CopybookReading& reading, std::string_view name, int32_t length,
                 std::string& problem);

}  // namespace recpad
