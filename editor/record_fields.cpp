#include "editor/record_fields.h"

namespace recpad {

void recordFields(const Editor& ed, std::string_view record, std::vector<const Field*>& out) {
    (void)record;  // one layout for every record, until records have types of their own
    out.clear();
    for (const Field& f : ed.layout.fields)
        if (!f.renames && inFirstAlternatives(ed.layout, f.alternative)) out.push_back(&f);
}

const std::string* cursorRecord(Editor& ed) {
    const EditorState& st = ed.state;
    if (int64_t{st.topRecord} + st.cursorRow - 1 > st.recordCount) return nullptr;
    return &ed.page.row(st.cursorRow);
}

}  // namespace recpad
