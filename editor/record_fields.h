// The fields that describe the record under the cursor: what the status area and the record
// view show of a copybook's record.
#pragma once

#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "records/field_values.h"

namespace recpad {

// The elementary fields of `record` in record order: those of its type (records/record_types),
// no 66 levels. `out` is filled afresh and keeps its room from call to call.
void recordFields(const Editor& ed, std::string_view record, std::vector<const Field*>& out);

// The page row of the cursor's record; null on a row past the end of the file, which holds no
// record.
const std::string* cursorRecord(Editor& ed);

// How the session reads values: the layout's orders and the current code page.
inline ValueOptions sessionValueOptions(const Editor& ed) {
    return valueOptions(ed.layout, ed.codePage);
}

}  // namespace recpad
