// The search reads as a find does: the page's rows with their unwritten edits, then the data
// file a mapped window at a time (read in large blocks where it cannot be mapped). It writes
// nothing; only a hit outside the window moves it, as a jump does.
#include "editor/invalid_find.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/horizontal.h"
#include "editor/search_progress.h"
#include "editor/status_area.h"
#include "editor/vertical.h"
#include "files/record_map.h"
#include "records/change.h"
#include "records/record_types.h"
#include "records/value_rows.h"

namespace recpad {

namespace {

struct Found {
    enum class Kind { invalid, allValid, cancelled } kind = Kind::allValid;
    int64_t record = 0;
    const Field* field = nullptr;
    ValueFault fault = {};
};

// The items each record type can hold invalid values in.
struct Checker {
    const Layout& layout;
    ValueOptions values;
    std::vector<ValueColumns> columns;

    Checker(const Layout& l, int codePage)
        : layout(l), values(valueOptions(l, codePage)), columns(checkedColumns(l, values)) {}

    // The record's first invalid value from record column `from` on, or null.
    const Field* firstInvalid(std::string_view record, int32_t from, ValueFault& fault) const {
        if (isDeletedRecord(record)) return nullptr;
        const ValueColumns& c = columns[std::size_t(recordType(layout, record))];
        const int32_t at = firstInvalidValue(layout, c, record, values, fault, from);
        return at < 0 ? nullptr : c.fields[std::size_t(at)];
    }
};

int64_t lastOnPage(const EditorState& st) {
    return std::min<int64_t>(int64_t{st.topRecord} + windowRows - 1, st.recordCount);
}

// The first column the search looks at in the cursor's record: the start of the field the
// cursor is in, or past it when the last Ctrl-Q I landed there.
int32_t firstColumn(Editor& ed, std::string_view record, int64_t cursorRecord) {
    const int32_t column = ed.state.recordColumn;
    if (ed.lastInvalid == std::pair<int32_t, int32_t>(int32_t(cursorRecord), column))
        return column + 1;
    const Field* f = recordFieldAt(ed.layout, record, column);
    return f ? f->start : column;
}

// Whole records from `next` on, as one window of the map or one read gives them; the first
// invalid value among them.
Found scanBlock(Editor& ed, const Checker& check, RecordMap& map, int64_t next,
                std::size_t& scanned) {
    const auto most = int32_t(ed.state.recordCount - next + 1);
    const auto length = std::size_t(ed.state.recordLength);
    std::string_view block = map.recordsFrom(int32_t(next), most);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || block.empty()) block = ed.dataFile.readRecords(int32_t(next), most);
        Found found;
        for (std::size_t at = 0; at + length <= block.size() && !found.field; at += length) {
            found.field = check.firstInvalid(block.substr(at, length), 1, found.fault);
            found.record = next + int64_t(at / length);
        }
        scanned = block.size() / length;
        if (pass == 1 || !map.cut()) {
            found.kind = found.field ? Found::Kind::invalid : Found::Kind::allValid;
            return found;
        }
    }
    return {};
}

Found search(Editor& ed, const Checker& check) {
    const EditorState& st = ed.state;
    const int64_t cursorRecord = int64_t{st.topRecord} + st.cursorRow - 1;
    for (int64_t r = cursorRecord; r <= lastOnPage(st); ++r) {
        const std::string_view row = std::string_view(ed.page.row(int(r - st.topRecord + 1)))
                                         .substr(0, std::size_t(st.recordLength));
        Found found{Found::Kind::invalid, r, nullptr, {}};
        const int32_t from = r == cursorRecord ? firstColumn(ed, row, r) : 1;
        found.field = check.firstInvalid(row, from, found.fault);
        if (found.field) return found;
    }
    SearchProgress progress(ed, "Checking");
    RecordMap map(ed.dataFile);
    for (int64_t next = lastOnPage(st) + 1; next <= st.recordCount;) {
        if (!progress.goOn(next)) return {Found::Kind::cancelled};
        std::size_t scanned = 0;
        const Found found = scanBlock(ed, check, map, next, scanned);
        if (found.kind == Found::Kind::invalid) return found;
        next += int64_t(scanned);
    }
    return {};
}

void land(Editor& ed, const Found& found) {
    EditorState& st = ed.state;
    const auto record = int32_t(found.record);
    if (record >= st.topRecord && record <= lastOnPage(st)) {
        st.cursorRow = record - st.topRecord + 1;
    } else {
        if (!showRecordOnTop(ed, record)) return;
        st.cursorRow = 1;
    }
    moveToRecordColumn(ed, found.field->start);
    ed.lastInvalid = {record, found.field->start};
    showMessage(ed, faultText(found.fault).substr(0, messageWidth));
}

}  // namespace

void findInvalidValue(Editor& ed) {
    if (!ed.layout.copybook) {
        ed.console.bell();
        showMessage(ed, "No copybook given (-l)");
        return;
    }
    const Found found = search(ed, Checker(ed.layout, ed.codePage));
    switch (found.kind) {
        case Found::Kind::invalid:
            land(ed, found);
            break;
        case Found::Kind::allValid:
            showMessage(ed, "All values valid");
            break;
        case Found::Kind::cancelled:
            showMessage(ed, "Cancelled");
            break;
    }
}

}  // namespace recpad
