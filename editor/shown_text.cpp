#include "editor/shown_text.h"

#include <string>

#include "editor/screen_layout.h"
#include "text/glyphs.h"

namespace recpad {

std::size_t shownCells(std::string_view text, std::span<PageByte> cells, bool markCut) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = readUtf8(text, at);
        if (count == cells.size()) {
            if (markCut && count > 0) cells.back() = {0, cutMark};
            break;
        }
        cells[count++] = pageByteShowing(c).value_or(PageByte{0, '?'});
    }
    return count;
}

void printCells(Console& console, std::span<const PageByte> cells) {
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

}  // namespace recpad
