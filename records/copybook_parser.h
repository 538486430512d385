// The data description entries of a copybook, read into a tree of items as the levels nest
// them; sizes and offsets are worked out from the tree afterwards (copybook_layout.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/copybook_source.h"
#include "records/field_type.h"
#include "records/layout.h"

namespace recpad {

struct CopybookItem {
    int level = 0;
    std::string name;     // upper case; empty for FILLER and an item with no name
    SourcePosition at;    // of the level number
    std::string picture;  // as written, upper case; empty when there is none
    SourcePosition pictureAt;
    Usage usage = Usage::display;
    bool usageGiven = false;
    bool signLeading = false, signSeparate = false;
    bool synchronized = false, justified = false, blankWhenZero = false;
    int32_t occursMin = 0, occursMax = 0;  // 0: no OCCURS
    std::string dependingOn;               // OCCURS ... DEPENDING ON
    std::string redefines;
    std::string renames, renamesThru;   // a 66 level's range
    std::vector<Condition> conditions;  // its 88 levels
    std::vector<CopybookItem> children;

    // Worked out by the layout (copybook_layout.cpp).
    FieldType type;
    int32_t offset = 0;        // from the record's first byte, of the first occurrence
    int32_t size = 0;          // of one occurrence
    int32_t alternative = -1;  // its REDEFINES alternative, or -1
};

struct CopybookProblem {
    SourcePosition at;
    std::string text;  // what was expected, and what was found
};

// The 01 and 77 levels, each a record, their 66 levels among their children. An entry list
// without an 01 level (only the 05 levels of a record, say) is one record with no name.
struct CopybookTree {
    std::vector<CopybookItem> records;
    CopybookProblem problem;  // problem.text empty when the copybook is sound
};

CopybookTree parseCopybook(const CopybookSource& source);

}  // namespace recpad
