// The values are decoded before they are quoted, so a byte that stands for a quote, a comma or
// a line end in the code page (0x7F is '"' in EBCDIC) is quoted as that character.
#include "records/csv_rows.h"

#include <array>
#include <vector>

#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

// What Python's str.strip() takes for white space: in2csv strips each fixed-width value so.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Each byte's UTF-8 in a page, worked out once: an export decodes every byte of a file.
struct PageText {
    std::array<std::string, 256> utf8;
    std::array<bool, 256> space{};
};

const PageText& pageText(int page) {
    static const std::vector<PageText> pages = [] {
        std::vector<PageText> all(static_cast<std::size_t>(codePageCount()));
        for (int p = 0; p < codePageCount(); ++p) {
            for (std::size_t b = 0; b < 256; ++b) {
                const char32_t c = codePage(p).character[b];
                all[std::size_t(p)].utf8[b] = utf8Of(c == unassigned ? char32_t(0xFFFD) : c);
                all[std::size_t(p)].space[b] = isWhiteSpace(c);
            }
        }
        return all;
    }();
    return pages[std::size_t(page)];
}

std::string_view stripped(std::string_view bytes, const PageText& text) {
    auto space = [&](char b) { return text.space[static_cast<unsigned char>(b)]; };
    while (!bytes.empty() && space(bytes.front())) bytes.remove_prefix(1);
    while (!bytes.empty() && space(bytes.back())) bytes.remove_suffix(1);
    return bytes;
}

// A row's only value, when empty, is quoted, so that the row is no blank line.
void appendValue(std::string& out, std::string_view utf8, bool alone) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos && !(alone && utf8.empty())) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendDecoded(std::string& out, std::string_view bytes, const PageText& text, bool alone) {
    std::string utf8;
    utf8.reserve(bytes.size());
    for (char b : bytes) utf8 += text.utf8[static_cast<unsigned char>(b)];
    appendValue(out, utf8, alone);
}

}  // namespace

std::string csvHeader(const Layout& layout) {
    std::string out;
    for (const Field& f : layout.fields) {
        if (!out.empty()) out += ',';
        appendValue(out, f.name, layout.fields.size() == 1);
    }
    return out + '\n';
}

void appendCsvRow(std::string& out, std::string_view record, const Layout& layout, int page) {
    const PageText& text = pageText(page);
    if (layout.fields.empty()) appendDecoded(out, record, text, true);
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        if (i > 0) out += ',';
        const std::string_view bytes =
            record.substr(std::size_t(f.start - 1), std::size_t(f.length));
        appendDecoded(out, stripped(bytes, text), text, layout.fields.size() == 1);
    }
    out += '\n';
}

}  // namespace recpad
