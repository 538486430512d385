// A field layout: the named column ranges of a record, read from a CSV file of
// column,start,length rows in the form csvkit's `in2csv -f fixed -s` reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/field_type.h"

namespace recpad {

struct Field {
    Field() = default;
    Field(std::string fieldName, int32_t fieldStart, int32_t fieldLength)
        : name(std::move(fieldName)), start(fieldStart), length(fieldLength) {}

    std::string name;    // with a copybook, subscripted: "ADDR-LINE(2)"
    int32_t start = 0;   // record column of the first byte, counted from 1
    int32_t length = 0;  // bytes, at least 1
    int32_t end() const { return start + length - 1; }

    // What a copybook says of the field; a CSV schema's fields are text and leave these be.
    FieldType type;
    uint8_t level = 0;           // the level number, 0 in a CSV schema
    bool filler = false;         // FILLER, or no name: no column of its own in CSV or JSON
    bool renames = false;        // a 66 level: another name for the bytes of other fields
    int32_t alternative = -1;    // the innermost REDEFINES alternative it lies in, or -1
    int32_t dependsOn = -1;      // the field counting its OCCURS DEPENDING ON table, or -1
    int32_t occurrence = 0;      // the item of that table it lies in, from 1
    int32_t firstCondition = 0;  // its 88 levels: Layout::conditions from here
    int32_t conditionCount = 0;
};

// A value of an 88 level, or the low end of a THRU range.
struct ConditionValue {
    enum class Kind : uint8_t { number, text, spaces, zeros, highValues, lowValues, quotes };
    Kind kind = Kind::text;
    std::string low;   // the literal: a number's text, or the text's characters
    std::string high;  // the THRU end, of the same kind; empty without THRU
    bool range = false;
};

struct Condition {
    std::string name;
    std::vector<ConditionValue> values;
};

// Items that share bytes through REDEFINES: one set per redefined item, its first alternative
// the item redefined. Record types choose one alternative of a set.
struct Alternative {
    std::string name;
    int32_t start = 0;  // record column, from 1
    int32_t length = 0;
    int32_t set = 0;      // alternatives of one set share this number
    int32_t parent = -1;  // the alternative this one lies in, or -1
};

// Record types (--type FIELD=VALUE:GROUP): alternatives of one REDEFINES set, each chosen for
// the records whose field holds a value.
struct TypeRule {
    int32_t field = 0;  // Layout::fields index of the field that tells the type
    std::string value;  // the bytes it holds for the type, as many as the field has
    int32_t type = 0;   // RecordTypes::groups index
};

struct RecordTypes {
    int32_t set = -1;             // the REDEFINES set of the types; -1 without types
    std::vector<int32_t> groups;  // Layout::alternatives indices; the first, the set's first, is
                                  // the type of a record no rule matches
    std::vector<TypeRule> rules;  // in the order given: the first that matches wins
};

// Fields in the order of the file: the order of a CSV export's columns. A copybook's layout
// holds its elementary items in record order, then its 66 levels.
struct Layout {
    Layout() = default;
    // A CSV schema's layout is its fields alone: Layout{{{"ID", 1, 6}}}.
    Layout(std::vector<Field> schemaFields) : fields(std::move(schemaFields)) {}

    std::vector<Field> fields;
    bool copybook = false;     // from a COBOL copybook: fields carry their types
    std::string recordName;    // the 01 level it describes
    int32_t recordLength = 0;  // that 01 level's length
    std::vector<Condition> conditions;
    std::vector<Alternative> alternatives;
    // How the file's program wrote its numbers: --binary-order little, --float ieee.
    bool littleEndian = false;
    bool ieeeFloat = false;
    RecordTypes types;
};

struct LayoutReading {
    Layout layout;
    std::vector<int> lines;  // the file's line of each field
    int problemLine = 0;     // the file's line at fault, 0 when the layout is sound
    std::string problem;     // what is wrong there
};

// The header names the columns "column", "start" and "length" (others are ignored). Starts
// count from 0, or from 1 when the first row's start is 1, as in2csv takes them. Blank lines
// are skipped. Fields must be numbers, may leave gaps, and may not overlap.
LayoutReading readLayout(std::string_view csv);
// The last record column any field takes.
int32_t lastColumn(const Layout& layout);
// The first field that runs past the record, or null.
const Field* fieldPastRecord(const Layout& layout, int32_t recordLength);

// The field holding a record column, or null in a gap.
const Field* fieldAt(const Layout& layout, int32_t column);
// The nearest field start right of the column, or left of it; 0 when there is none.
int32_t nextFieldStart(const Layout& layout, int32_t column);
int32_t previousFieldStart(const Layout& layout, int32_t column);

// The rows of a CSV text: fields split at commas, quoted as RFC 4180 quotes them, each with the
// line it starts on.
struct CsvRow {
    int line = 0;
    std::vector<std::string> cells;
};
std::vector<CsvRow> readCsvRows(std::string_view csv);

}  // namespace recpad
