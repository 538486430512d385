// A copybook's records as rows of values: CSV with a header, or JSON Lines, one column per
// elementary item. Rows are written into a buffer the caller keeps room in, so that an export
// makes no allocation per record or per field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/field_values.h"
#include "records/layout.h"

namespace recpad {

struct ValueColumns {
    std::vector<const Field*>
        fields;                      // FILLER, 66 levels and later REDEFINES alternatives left out
    std::vector<std::string> names;  // subscripts as _1: "ADDR-LINE_2", "CELL_1_2"
    std::size_t maxCsvRow = 0;       // the most bytes a row may take
    std::size_t maxJsonRow = 0;
    std::string typeKey;  // with record types: `"_type":"GROUP",`, which starts a JSON row
};

// The columns of records of the type (records/record_types.h), or of records without types.
ValueColumns valueColumns(const Layout& layout, int32_t type = 0);
std::string valueCsvHeader(const ValueColumns& columns);

// One record's row at `out`, which has room for the row's most bytes; returns the row's end.
// An invalid value is an empty cell (null in JSON) and is counted in `invalid`; an item its
// table's count leaves unused is empty too, and not counted.
char* writeCsvValues(char* out, const Layout& layout, const ValueColumns& columns,
                     std::string_view record, const ValueOptions& options, int64_t& invalid);
char* writeJsonValues(char* out, const Layout& layout, const ValueColumns& columns,
                      std::string_view record, const ValueOptions& options, int64_t& invalid);

// For each record type (one without types), the columns whose bytes can hold an invalid value:
// what a check of a whole file decodes.
std::vector<ValueColumns> checkedColumns(const Layout& layout, const ValueOptions& options);

// The first column of the record whose value is invalid, with its fault; -1 when every value
// is valid. Only columns that start at record column `fromColumn` or later are looked at. No
// allocation: for a check of a whole file.
int32_t firstInvalidValue(const Layout& layout, const ValueColumns& columns,
                          std::string_view record, const ValueOptions& options, ValueFault& fault,
                          int32_t fromColumn = 1);

}  // namespace recpad
