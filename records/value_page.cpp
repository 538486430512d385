#include "records/value_page.h"

#include <string>
#include <vector>

#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

unsigned char byteOf(int page, char32_t c, unsigned char fallback) {
    const int b = byteShowing(page, c);
    return b < 0 ? fallback : static_cast<unsigned char>(b);
}

ValuePage makePage(int page) {
    ValuePage v;
    const CodePage& cp = codePage(page);
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t c = cp.character[b];
        const std::string text = utf8Of(c == unassigned ? char32_t(0xFFFD) : c);
        for (std::size_t i = 0; i < text.size() && i < 4; ++i) v.utf8[b][i] = text[i];
        v.utf8Length[b] = uint8_t(text.size());
    }
    v.ebcdic = cp.character[0xF0] == U'0';
    v.space = byteOf(page, U' ', ' ');
    v.plus = byteOf(page, U'+', '+');
    v.minus = byteOf(page, U'-', '-');
    v.zero = byteOf(page, U'0', '0');
    return v;
}

}  // namespace

const ValuePage& valuePage(int page) {
    static const std::vector<ValuePage> pages = [] {
        std::vector<ValuePage> all;
        all.reserve(std::size_t(codePageCount()));
        for (int p = 0; p < codePageCount(); ++p) all.push_back(makePage(p));
        return all;
    }();
    return pages[std::size_t(page)];
}

}  // namespace recpad
