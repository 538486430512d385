// A layout names the fields of every record; the cursor can move by them, and the status area
// says which one it is in and, with a copybook, what it holds.
#include "editor/field_moves.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "editor/horizontal.h"
#include "editor/record_fields.h"
#include "editor/shown_text.h"

namespace recpad {

namespace {

void moveToFieldStart(Editor& ed, int32_t start) {
    if (start == 0) {
        ed.console.bell();
        return;
    }
    moveToRecordColumn(ed, start);
}

// A copybook's fields are those of the cursor's record; a CSV schema's are all its own.
const std::vector<const Field*>& fieldsHere(Editor& ed) {
    const std::string* record = cursorRecord(ed);
    recordFields(ed, record ? *record : std::string_view(), ed.fieldScratch);
    return ed.fieldScratch;
}

int32_t nextStart(Editor& ed, int32_t column) {
    if (!ed.layout.copybook) return nextFieldStart(ed.layout, column);
    int32_t best = 0;
    for (const Field* f : fieldsHere(ed))
        if (f->start > column && (best == 0 || f->start < best)) best = f->start;
    return best;
}

int32_t previousStart(Editor& ed, int32_t column) {
    if (!ed.layout.copybook) return previousFieldStart(ed.layout, column);
    int32_t best = 0;
    for (const Field* f : fieldsHere(ed))
        if (f->start < column && f->start > best) best = f->start;
    return best;
}

void showName(Editor& ed, const Field* f) {
    std::array<PageByte, fieldWidth> cells;
    cells.fill({0, ' '});
    if (f != nullptr) {
        const std::string range = " " + std::to_string(f->start) + "-" + std::to_string(f->end());
        // The range is what tells the fields apart: a long name gives way to it.
        const std::size_t room = cells.size() - range.size();
        const std::size_t name = shownCells(f->name, std::span(cells).first(room), false);
        for (std::size_t i = 0; i < range.size(); ++i)
            cells[name + i] = {0, static_cast<unsigned char>(range[i])};
    }
    ed.console.moveCursor(fieldRow, fieldColumn);
    printCells(ed.console, cells);
}

// Decoded from the page row, so that what was typed shows at once; blank in a gap and on a row
// past the end of the file.
void showValue(Editor& ed, const Field* f) {
    std::array<PageByte, valueWidth> cells;
    cells.fill({0, ' '});
    const std::string* record = cursorRecord(ed);
    if (f != nullptr && record != nullptr) {
        displayValue(ed.valueScratch, ed.layout, *f, *record, sessionValueOptions(ed));
        shownCells(ed.valueScratch, cells, true);
    }
    ed.console.moveCursor(valueRow, valueColumn);
    printCells(ed.console, cells);
}

}  // namespace

const Field* fieldUnderCursor(Editor& ed) {
    const int32_t column = ed.state.recordColumn;
    if (!ed.layout.copybook) return fieldAt(ed.layout, column);
    for (const Field* f : fieldsHere(ed))
        if (column >= f->start && column <= f->end()) return f;
    return nullptr;
}

// No field further on (or no layout): the bell, as for any command that cannot run.
void nextField(Editor& ed) {
    moveToFieldStart(ed, nextStart(ed, ed.state.recordColumn));
}

void previousField(Editor& ed) {
    moveToFieldStart(ed, previousStart(ed, ed.state.recordColumn));
}

void showField(Editor& ed) {
    if (ed.layout.fields.empty()) return;
    const Field* f = fieldUnderCursor(ed);
    showName(ed, f);
    if (ed.layout.copybook) showValue(ed, f);
}

}  // namespace recpad
