// A field layout: the named column ranges of a record, read from a CSV file of
// column,start,length rows in the form csvkit's `in2csv -f fixed -s` reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace recpad {

struct Field {
    std::string name;
    int32_t start = 0;   // record column of the first byte, counted from 1
    int32_t length = 0;  // bytes, at least 1
    int32_t end() const { return start + length - 1; }
};

// Fields in the order of the file: the order of a CSV export's columns.
struct Layout {
    std::vector<Field> fields;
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
