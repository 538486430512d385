// The record view: window rows 1-20 show the fields of the cursor's record, one a row, as a
// table of name, columns, PIC and USAGE, bytes in hex and value. The window's cursor row stays
// the record's, so that moving to the next record and typing a value work on the page as the
// window's keys do; the status area follows the selected field.
#include "editor/record_view.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/command_policy.h"
#include "editor/field_moves.h"
#include "editor/horizontal.h"
#include "editor/record_fields.h"
#include "editor/shown_text.h"
#include "editor/status_area.h"
#include "editor/undo.h"
#include "editor/vertical.h"
#include "editor/window.h"
#include "records/field_encode.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

constexpr std::size_t mostPicture = 15;  // "S9(9)V99 COMP-3"
constexpr std::size_t mostHex = 12;      // six bytes
constexpr std::size_t leastName = 8, leastValue = 26;
constexpr std::size_t shownOldValue = 30;  // of the old value in the prompt

// The widths of the table's columns, fitted to the layout: each as wide as its widest text,
// the value taking what is left of 80.
struct Widths {
    std::size_t name = 0, range = 0, picture = 0, hex = 0, value = 0;
};

struct View {
    std::span<const Command> table;
    const Command* value = nullptr;
    std::vector<const Field*> fields;
    std::vector<uint8_t> levels;  // the level numbers the fields have, in order: the indents
    Widths widths;
    std::size_t selected = 0;
    std::size_t top = 0;  // the field on row 1
};

std::string rangeText(const Field& f) {
    return std::to_string(f.start) + "-" + std::to_string(f.end());
}

// USAGE DISPLAY is what a copybook leaves unsaid: only the others are named.
std::string pictureText(const Field& f) {
    std::string text = f.type.picture;
    if (f.type.usage != Usage::display && f.type.usage != Usage::text) {
        if (!text.empty()) text += ' ';
        text += usageName(f.type.usage);
    }
    return text;
}

std::string indentedName(const View& v, const Field& f) {
    const auto rank =
        std::lower_bound(v.levels.begin(), v.levels.end(), f.level) - v.levels.begin();
    return std::string(2 * std::size_t(rank), ' ') + f.name;
}

std::string hexText(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

Widths widthsOf(const View& v) {
    Widths w;
    for (const Field* f : v.fields) {
        w.name = std::max(w.name, indentedName(v, *f).size());
        w.range = std::max(w.range, rangeText(*f).size());
        w.picture = std::max(w.picture, std::min(pictureText(*f).size(), mostPicture));
        w.hex = std::max(w.hex, std::min(2 * std::size_t(f->length), mostHex));
    }
    const std::size_t columns = screenColumns - (w.picture > 0 ? 4 : 3);
    const std::size_t rest = columns - w.range - w.picture - w.hex;
    w.name = std::clamp(w.name, leastName, rest - std::min(rest - leastName, leastValue));
    w.value = rest - w.name;
    return w;
}

void takeFields(Editor& ed, View& v) {
    const std::string* record = cursorRecord(ed);
    recordFields(ed, record ? *record : std::string_view(), v.fields);
    v.levels.clear();
    for (const Field* f : v.fields) v.levels.push_back(f->level);
    std::sort(v.levels.begin(), v.levels.end());
    v.levels.erase(std::unique(v.levels.begin(), v.levels.end()), v.levels.end());
    v.widths = widthsOf(v);
    v.selected = std::min(v.selected, v.fields.size() - 1);
}

// Scrolled only as far as the selected field needs.
void keepInSight(View& v) {
    if (v.selected < v.top) v.top = v.selected;
    if (v.selected >= v.top + windowRows) v.top = v.selected - (windowRows - 1);
}

void drawFieldRow(Editor& ed, const View& v, int row, const Field& f, std::string_view record) {
    std::array<PageByte, screenColumns> cells;
    cells.fill({0, ' '});
    std::size_t at = 0;
    auto put = [&](std::string_view text, std::size_t width) {
        if (width == 0) return;
        shownCells(text, std::span(cells).subspan(at, width), true);
        at += width + 1;
    };
    const std::size_t end = std::min(record.size(), std::size_t(f.end()));
    const std::size_t start = std::min(record.size(), std::size_t(f.start - 1));
    put(indentedName(v, f), v.widths.name);
    put(rangeText(f), v.widths.range);
    put(pictureText(f), v.widths.picture);
    put(hexText(record.substr(start, end - start)), v.widths.hex);
    put(displayValue(ed.layout, f, record, sessionValueOptions(ed)), v.widths.value);
    const bool selected = &f == v.fields[v.selected];
    ed.console.moveCursor(row, 1);
    if (selected) ed.console.setColours(black, lightGrey);
    printCells(ed.console, cells);
    if (selected) ed.console.setColours(lightGrey, black);
}

// The table, the status area on the selected field, and the cursor on its row.
void drawView(Editor& ed, View& v) {
    takeFields(ed, v);
    keepInSight(v);
    const std::string& record = ed.page.row(ed.state.cursorRow);
    for (int row = 1; row <= windowRows; ++row) {
        const std::size_t i = v.top + std::size_t(row - 1);
        if (i < v.fields.size()) {
            drawFieldRow(ed, v, row, *v.fields[i], record);
        } else {
            ed.console.moveCursor(row, 1);
            ed.console.printText(std::string(screenColumns, ' '));
        }
    }
    ed.state.recordColumn = v.fields[v.selected]->start;
    showPosition(ed);
    showField(ed);
    ed.console.moveCursor(int(v.selected - v.top) + 1, 1);
}

// The field under the cursor, else the next one right of it, else the last.
std::size_t fieldAtCursor(const View& v, int32_t column) {
    for (std::size_t i = 0; i < v.fields.size(); ++i)
        if (v.fields[i]->end() >= column) return i;
    return v.fields.size() - 1;
}

void moveSelection(Editor& ed, View& v, std::ptrdiff_t by) {
    const auto last = std::ptrdiff_t(v.fields.size()) - 1;
    const std::ptrdiff_t to = std::clamp(std::ptrdiff_t(v.selected) + by, std::ptrdiff_t{0}, last);
    if (to == std::ptrdiff_t(v.selected)) ed.console.bell();
    v.selected = std::size_t(to);
}

// The second key of Ctrl-Q, in either case or with Ctrl: R leaves the view, U redoes; any other
// does nothing.
bool quickKey(Editor& ed, const View& v) {
    const Key second = waitForKey(ed.console);
    const int c = second.isByte() ? second.code : 0;
    const int letter = c < ' ' ? c + '@' : c & ~0x20;
    const Key prefix = Key::byte(control::ctrl('Q'));
    if (letter == 'U') runHandler(ed, *findPairIn(v.table, prefix, Key::byte('U')));
    return letter == 'R';
}

// One key of the view; false when it leaves.
bool viewKey(Editor& ed, View& v, Key key) {
    if (key == Key::byte(control::escape)) return false;
    if (key == Key::byte(control::ctrl('Q'))) return !quickKey(ed, v);
    if (key == Key::byte(control::enter)) {
        ed.valueField = v.fields[v.selected];
        runHandler(ed, *v.value);
        ed.valueField = nullptr;
        return true;
    }
    const Command* c = findIn(v.table, key);
    const Handler h = c != nullptr ? c->handler : nullptr;
    if (h == lineUp || h == lineDown)
        moveSelection(ed, v, h == lineUp ? -1 : 1);
    else if (h == pageUp || h == pageDown)
        moveSelection(ed, v, h == pageUp ? -windowRows : windowRows);
    else if (h == firstPage || h == lastPage)
        runHandler(ed, *findIn(v.table, Key::extended(h == firstPage ? scan::up : scan::down)));
    else if (h == undoChange)
        runHandler(ed, *c);
    return true;
}

void leaveView(Editor& ed, const View& v) {
    redrawWindow(ed);
    ed.console.moveCursor(ed.state.cursorRow, ed.state.cursorColumn);
    moveToRecordColumn(ed, v.fields[v.selected]->start);
}

// UTF-8 as code page 437 bytes for a prompt, '?' for a character it has no glyph for.
std::string promptText(std::string_view text, std::size_t most) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const char32_t c = readUtf8(text, at);
        if (count == most) {
            out.back() = char(cutMark);
            break;
        }
        const int b = byteForGlyph(c);
        out += b >= ' ' ? char(b) : '?';
    }
    return out;
}

// The answer as the line input in the page holds it: each byte the page's character, or the
// CP437 glyph where the page draws the byte by its glyph.
std::string utf8Line(std::string_view bytes, int page) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += page != 0 && showsAsCharacter(page, b) ? utf8Of(codePage(page).character[b])
                                                      : glyphUtf8(b);
    }
    return out;
}

void refuse(Editor& ed, std::string_view why) {
    ed.console.bell();
    showMessage(ed, why);
}

}  // namespace

void showRecordView(Editor& ed, std::span<const Command> table, const Command& value) {
    if (ed.layout.fields.empty()) {
        refuse(ed, "No layout: start with -l");
        return;
    }
    if (cursorRecord(ed) == nullptr) {
        refuse(ed, "No record here");
        return;
    }
    View v;
    v.table = table;
    v.value = &value;
    takeFields(ed, v);
    v.selected = fieldAtCursor(v, ed.state.recordColumn);
    do drawView(ed, v);
    while (viewKey(ed, v, waitForKey(ed.console)));
    leaveView(ed, v);
}

// Asked again after a refusal, which says why; Esc or Ctrl-C leaves with nothing done.
void typeFieldValue(Editor& ed) {
    const Field& f = *ed.valueField;
    std::string& row = ed.page.row(ed.state.cursorRow);
    const ValueOptions options = sessionValueOptions(ed);
    const std::string prompt = "New value of " + promptText(f.name, shownOldValue) + ", now " +
                               promptText(displayValue(ed.layout, f, row, options), shownOldValue) +
                               ": ";
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    for (;;) {
        const std::optional<std::string> answer = askInDialogue(ed, prompt, ed.codePage);
        if (!answer) return;
        const Encoding e = encodeValue(f, utf8Line(*answer, ed.codePage), options);
        if (e.refusal.empty() && row.size() >= std::size_t(f.end())) {
            leaveDialogue(ed);
            row.replace(std::size_t(f.start - 1), std::size_t(f.length), e.bytes);
            ed.page.flag(ed.state.cursorRow) = true;
            return;
        }
        console.bell();
        console.printText(
            "Refused: " +
                promptText(e.refusal.empty() ? "the row is shorter than the record" : e.refusal,
                           200),
            true);
    }
}

}  // namespace recpad
