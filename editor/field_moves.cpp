// A layout names the fields of every record; the cursor can move by them, and the status area
// says which one it is in.
#include "editor/field_moves.h"

#include <optional>
#include <string>

#include "editor/horizontal.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

// A name from the layout file (UTF-8) as status-area text: CP437, a character it cannot show
// and every control byte as '?', so that nothing in the file acts on the console.
std::string shownName(const std::string& name) {
    std::optional<std::string> cp437 = cp437FileName(name);
    std::string text = cp437 ? *cp437 : name;
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || (!cp437 && byte >= 0x80)) c = '?';
    }
    return text;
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
    std::string text;
    if (const Field* f = fieldAt(ed.layout, ed.state.recordColumn))
        text = shownName(f->name) + " " + std::to_string(f->start) + "-" + std::to_string(f->end());
    // The range is what tells the fields apart: a long name gives way to it.
    if (text.size() > std::size_t(fieldWidth)) {
        std::string range = text.substr(text.rfind(' '));
        text = text.substr(0, std::size_t(fieldWidth) - range.size()) + range;
    }
    text.resize(std::size_t(fieldWidth), ' ');
    ed.console.moveCursor(fieldRow, fieldColumn);
    ed.console.printText(text);
}

}  // namespace recpad
