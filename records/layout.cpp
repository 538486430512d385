// The layout file is read whole and checked before the editor starts, so that a fault in it is
// named with its line while the user is still at the shell.
#include "records/layout.h"

#include <algorithm>
#include <charconv>

namespace recpad {

namespace {

// One cell from `at`: quoted (a doubled quote stands for one) or plain up to the next comma or
// line end. `line` follows the line ends inside quotes.
std::string readCell(std::string_view csv, std::size_t& at, int& line) {
    std::string cell;
    if (at < csv.size() && csv[at] == '"') {
        for (++at; at < csv.size(); ++at) {
            if (csv[at] == '"' && at + 1 < csv.size() && csv[at + 1] == '"') {
                cell += '"';
                ++at;
            } else if (csv[at] == '"') {
                ++at;
                break;
            } else {
                if (csv[at] == '\n') ++line;
                cell += csv[at];
            }
        }
    }
    while (at < csv.size() && csv[at] != ',' && csv[at] != '\n' && csv[at] != '\r')
        cell += csv[at++];
    return cell;
}

bool blankRow(const CsvRow& row) {
    return row.cells.size() == 1 && row.cells[0].empty();
}

// A whole number, blanks around it allowed, as Python's int() reads a schema's cells.
bool readNumber(std::string_view text, int32_t& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

struct Columns {
    std::size_t name = 0, start = 0, length = 0;
};

std::string findColumns(const std::vector<std::string>& header, Columns& columns) {
    const std::pair<const char*, std::size_t*> wanted[] = {
        {"column", &columns.name}, {"start", &columns.start}, {"length", &columns.length}};
    for (const auto& [title, index] : wanted) {
        auto it = std::find(header.begin(), header.end(), title);
        if (it == header.end())
            return std::string("the header has no column named \"") + title + "\"";
        *index = std::size_t(it - header.begin());
    }
    return {};
}

struct FieldReader {
    Columns columns;
    bool oneBased = false;
    bool first = true;

    std::string read(const CsvRow& row, Field& field) {
        std::size_t needed = std::max({columns.name, columns.start, columns.length});
        if (row.cells.size() <= needed) return "the row has too few cells";
        int32_t start = 0;
        if (!readNumber(row.cells[columns.start], start))
            return "the start \"" + row.cells[columns.start] + "\" is not a number";
        if (!readNumber(row.cells[columns.length], field.length))
            return "the length \"" + row.cells[columns.length] + "\" is not a number";
        if (first) oneBased = start == 1;
        first = false;
        field.start = oneBased ? start : start + 1;
        field.name = row.cells[columns.name];
        if (field.start < 1) return "the start is before the record's first column";
        if (field.length < 1) return "the length is below 1";
        return {};
    }
};

// Fields sorted by start overlap when one begins before the one before it ends.
std::string findOverlap(const Layout& layout, const std::vector<int>& lines, int& line) {
    std::vector<std::size_t> order(layout.fields.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return layout.fields[a].start < layout.fields[b].start;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        const Field& before = layout.fields[order[i - 1]];
        const Field& after = layout.fields[order[i]];
        if (after.start <= before.end()) {
            line = std::max(lines[order[i]], lines[order[i - 1]]);
            return "fields \"" + before.name + "\" and \"" + after.name + "\" overlap";
        }
    }
    return {};
}

}  // namespace

std::vector<CsvRow> readCsvRows(std::string_view csv) {
    std::vector<CsvRow> rows;
    std::size_t at = 0;
    int line = 1;
    while (at < csv.size()) {
        CsvRow row{line, {}};
        row.cells.push_back(readCell(csv, at, line));
        while (at < csv.size() && csv[at] == ',') row.cells.push_back(readCell(csv, ++at, line));
        if (at < csv.size() && csv[at] == '\r') ++at;
        if (at < csv.size() && csv[at] == '\n') ++at;
        ++line;
        rows.push_back(std::move(row));
    }
    return rows;
}

LayoutReading readLayout(std::string_view csv) {
    LayoutReading result;
    std::vector<CsvRow> rows = readCsvRows(csv);
    rows.erase(std::remove_if(rows.begin(), rows.end(), blankRow), rows.end());
    if (rows.empty()) return {{}, {}, 1, "the layout is empty"};
    FieldReader reader;
    if (std::string p = findColumns(rows[0].cells, reader.columns); !p.empty())
        return {{}, {}, rows[0].line, p};
    std::vector<int> lines;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        Field field;
        if (std::string p = reader.read(rows[i], field); !p.empty())
            return {{}, {}, rows[i].line, p};
        result.layout.fields.push_back(field);
        lines.push_back(rows[i].line);
    }
    if (result.layout.fields.empty()) return {{}, {}, rows[0].line, "the layout names no field"};
    result.problem = findOverlap(result.layout, lines, result.problemLine);
    if (!result.problem.empty()) return {{}, {}, result.problemLine, result.problem};
    result.lines = std::move(lines);
    return result;
}

int32_t lastColumn(const Layout& layout) {
    int32_t last = 0;
    for (const Field& f : layout.fields) last = std::max(last, f.end());
    return last;
}

const Field* fieldPastRecord(const Layout& layout, int32_t recordLength) {
    for (const Field& f : layout.fields)
        if (f.end() > recordLength) return &f;
    return nullptr;
}

const Field* fieldAt(const Layout& layout, int32_t column) {
    for (const Field& f : layout.fields)
        if (column >= f.start && column <= f.end()) return &f;
    return nullptr;
}

int32_t nextFieldStart(const Layout& layout, int32_t column) {
    int32_t best = 0;
    for (const Field& f : layout.fields)
        if (f.start > column && (best == 0 || f.start < best)) best = f.start;
    return best;
}

int32_t previousFieldStart(const Layout& layout, int32_t column) {
    int32_t best = 0;
    for (const Field& f : layout.fields)
        if (f.start < column && f.start > best) best = f.start;
    return best;
}

}  // namespace recpad
