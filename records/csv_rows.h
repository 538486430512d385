// Records as CSV rows: each byte decoded through a code page into UTF-8, values quoted as RFC
// 4180 quotes them, rows ended by a line feed as csvkit's in2csv ends them.
#pragma once

#include <string>
#include <string_view>

#include "records/layout.h"

namespace recpad {

// The header row of a layout: its field names, in the layout's order.
std::string csvHeader(const Layout& layout);
// One record's row, added to `out`. With a layout a value per field, its white space at both
// ends dropped as in2csv drops it; without fields the whole record as one value, unstripped.
void appendCsvRow(std::string& out, std::string_view record, const Layout& layout, int page);

}  // namespace recpad
