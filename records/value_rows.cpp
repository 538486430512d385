// Numbers go out as the decoder writes them; only text is looked at again, for the quoting of
// CSV and the escapes of JSON.
#include "records/value_rows.h"

#include <algorithm>
#include <cstring>

#include "records/record_types.h"

namespace recpad {

namespace {

std::string columnName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '(' || c == ',') {
            out += '_';
        } else if (c != ')') {
            out += c;
        }
    }
    return out;
}

bool isExported(const Layout& layout, int32_t type, const Field& f) {
    return !f.filler && !f.renames && fieldOfType(layout, type, f);
}

bool needsQuotes(const char* from, const char* to) {
    for (const char* p = from; p < to; ++p)
        if (*p == ',' || *p == '"' || *p == '\r' || *p == '\n') return true;
    return false;
}

// Quotes the text at from..to in place, as RFC 4180 quotes it; room for twice it is there.
char* quoteInPlace(char* from, char* to) {
    const std::string text(from, to);
    char* out = from;
    *out++ = '"';
    for (char c : text) {
        if (c == '"') *out++ = '"';
        *out++ = c;
    }
    *out++ = '"';
    return out;
}

// JSON text: a quote, a backslash and every control character escaped; the rest is UTF-8.
char* escapeInPlace(char* from, char* to) {
    const std::string text(from, to);
    static constexpr char hex[] = "0123456789abcdef";
    char* out = from;
    *out++ = '"';
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else if (b < 0x20 || b == 0x7F) {
            for (char e : {'\\', 'u', '0', '0', hex[b >> 4], hex[b & 15]}) *out++ = e;
        } else {
            *out++ = c;
        }
    }
    *out++ = '"';
    return out;
}

bool isText(const Field& f) {
    return !f.type.isNumber() || f.type.usage == Usage::pointer;
}

bool hasEscapes(const char* from, const char* to) {
    for (const char* p = from; p < to; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b == 0x7F || *p == '"' || *p == '\\') return true;
    }
    return false;
}

}  // namespace

ValueColumns valueColumns(const Layout& layout, int32_t type) {
    ValueColumns columns;
    // A group's name is a COBOL word: nothing in it to escape.
    if (layout.types.set >= 0) columns.typeKey = "\"_type\":\"" + typeName(layout, type) + "\",";
    for (const Field& f : layout.fields) {
        if (!isExported(layout, type, f)) continue;
        columns.fields.push_back(&f);
        columns.names.push_back(columnName(f.name));
        const std::size_t most = maxValueBytes(f);
        columns.maxCsvRow += 2 * most + 3;
        columns.maxJsonRow += 6 * most + columns.names.back().size() * 6 + 8;
    }
    if (columns.fields.empty() && !columns.typeKey.empty()) columns.typeKey.pop_back();
    columns.maxCsvRow += 4;
    columns.maxJsonRow += 4 + columns.typeKey.size();
    return columns;
}

std::string valueCsvHeader(const ValueColumns& columns) {
    std::string out;
    for (std::size_t i = 0; i < columns.names.size(); ++i) {
        if (i > 0) out += ',';
        std::string name = columns.names[i];
        const bool quoted = needsQuotes(name.data(), name.data() + name.size());
        out += quoted ? "\"" : "";
        for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += quoted ? "\"" : "";
    }
    return out + '\n';
}

char* writeCsvValues(char* out, const Layout& layout, const ValueColumns& columns,
                     std::string_view record, const ValueOptions& options, int64_t& invalid) {
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const Field& f = *columns.fields[i];
        if (i > 0) *out++ = ',';
        if (f.dependsOn >= 0 && fieldUnused(layout, f, record, options)) continue;
        ValueFault fault;
        char* end = writeValue(out, f, record, options, fault);
        if (!end) {
            ++invalid;
            continue;
        }
        if (isText(f) && (needsQuotes(out, end) || (end == out && columns.fields.size() == 1)))
            end = quoteInPlace(out, end);
        out = end;
    }
    *out++ = '\n';
    return out;
}

std::vector<ValueColumns> checkedColumns(const Layout& layout, const ValueOptions& options) {
    std::vector<ValueColumns> all;
    const std::size_t types = std::max<std::size_t>(1, layout.types.groups.size());
    for (std::size_t t = 0; t < types; ++t) {
        ValueColumns c = valueColumns(layout, int32_t(t));
        std::erase_if(c.fields, [&](const Field* f) { return !canBeInvalid(*f, options); });
        all.push_back(std::move(c));
    }
    return all;
}

int32_t firstInvalidValue(const Layout& layout, const ValueColumns& columns,
                          std::string_view record, const ValueOptions& options, ValueFault& fault,
                          int32_t fromColumn) {
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const Field& f = *columns.fields[i];
        if (f.start < fromColumn || !canBeInvalid(f, options)) continue;
        if (f.dependsOn >= 0 && fieldUnused(layout, f, record, options)) continue;
        fault = valueFault(f, record, options);
        if (fault.faulty()) return int32_t(i);
    }
    fault = {};
    return -1;
}

char* writeJsonValues(char* out, const Layout& layout, const ValueColumns& columns,
                      std::string_view record, const ValueOptions& options, int64_t& invalid) {
    *out++ = '{';
    out = std::copy(columns.typeKey.begin(), columns.typeKey.end(), out);
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const Field& f = *columns.fields[i];
        if (i > 0) *out++ = ',';
        const std::string& name = columns.names[i];
        out = escapeInPlace(out, std::copy(name.begin(), name.end(), out));
        *out++ = ':';
        ValueFault fault;
        char* end = nullptr;
        if (f.dependsOn < 0 || !fieldUnused(layout, f, record, options))
            end = writeValue(out, f, record, options, fault);
        if (fault.faulty()) ++invalid;
        if (!end) {
            out = std::copy_n("null", 4, out);
            continue;
        }
        if (!isText(f)) {
            out = end;
        } else if (hasEscapes(out, end)) {
            out = escapeInPlace(out, end);
        } else {
            std::memmove(out + 1, out, std::size_t(end - out));
            *out = '"';
            out = end + 1;
            *out++ = '"';
        }
    }
    *out++ = '}';
    *out++ = '\n';
    return out;
}

}  // namespace recpad
