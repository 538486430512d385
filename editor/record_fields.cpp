#include "editor/record_fields.h"

#include "records/record_types.h"

namespace recpad {

void recordFields(const Editor& ed, std::string_view record, std::vector<const Field*>& out) {
    const int32_t type = recordType(ed.layout, record);
    out.clear();
    for (const Field& f : ed.layout.fields)
        if (!f.renames && fieldOfType(ed.layout, type, f)) out.push_back(&f);
}

const std::string* cursorRecord(Editor& ed) {
    const EditorState& st = ed.state;
    if (int64_t{st.topRecord} + st.cursorRow - 1 > st.recordCount) return nullptr;
    return &ed.page.row(st.cursorRow);
}

}  // namespace recpad
