// A layout names the fields of every record; the cursor can move by them, and the status area
// says which one it is in.
#include "editor/field_moves.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/horizontal.h"
#include "records/record_types.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

// A name from the layout file (UTF-8) as cells of the status area: each character as the code
// page 437 byte that shows it, else as a byte of another code page that has it (each cell is
// drawn in its own page), else '?', as is every control, so nothing in the file acts on the
// console.
std::vector<PageByte> shownName(const std::string& name) {
    std::vector<PageByte> cells;
    for (std::size_t at = 0; at < name.size();)
        cells.push_back(pageByteShowing(readUtf8(name, at)).value_or(PageByte{0, '?'}));
    return cells;
}

// Each run of cells of one code page at once.
void printCells(Console& console, const std::vector<PageByte>& cells) {
    for (std::size_t from = 0; from < cells.size();) {
        std::string bytes;
        const int page = cells[from].page;
        for (; from < cells.size() && cells[from].page == page; ++from)
            bytes += char(cells[from].byte);
        if (page == 0)
            console.printText(bytes);
        else
            console.printInCodePage(bytes, page);
    }
}

void moveToFieldStart(Editor& ed, int32_t start) {
    if (start == 0) {
        ed.console.bell();
        return;
    }
    moveToRecordColumn(ed, start);
}

}  // namespace

// No field further on (or no layout): the bell, as for any command that cannot run.
void nextField(Editor& ed) {
    moveToFieldStart(ed, nextFieldStart(ed.layout, ed.state.recordColumn));
}

void previousField(Editor& ed) {
    moveToFieldStart(ed, previousFieldStart(ed.layout, ed.state.recordColumn));
}

void showField(Editor& ed) {
    if (ed.layout.fields.empty()) return;
    std::vector<PageByte> cells;
    const int32_t column = ed.state.recordColumn;
    const Field* of = recordFieldAt(ed.layout, ed.page.row(ed.state.cursorRow), column);
    if (const Field* f = of ? of : fieldAt(ed.layout, column)) {
        cells = shownName(f->name);
        const std::string range = " " + std::to_string(f->start) + "-" + std::to_string(f->end());
        // The range is what tells the fields apart: a long name gives way to it.
        cells.resize(std::min(cells.size(), std::size_t(fieldWidth) - range.size()));
        for (char c : range) cells.push_back({0, static_cast<unsigned char>(c)});
    }
    cells.resize(std::size_t(fieldWidth), PageByte{0, ' '});
    ed.console.moveCursor(fieldRow, fieldColumn);
    printCells(ed.console, cells);
}

}  // namespace recpad
