// The tables are made once from the code page tables and one rule of case: the simple Unicode
// mapping of the letters these pages hold, Latin-1, the few of Latin Extended-A in 1252, and
// the Greek of code page 437. A unit test holds them to the C library's towlower and towupper.
#include "text/case_fold.h"

#include <vector>

#include "text/code_pages.h"

namespace recpad {

namespace {

// The lower case of an upper-case letter, for the letters of the pages; anything else itself.
char32_t lowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= U'\u00C0' && c <= U'\u00DE' && c != U'\u00D7') return c + 0x20;  // not ×
    if (c == U'\u0152' || c == U'\u0160' || c == U'\u017D') return c + 1;     // Œ Š Ž
    if (c == U'\u0178') return U'\u00FF';                                     // Ÿ
    if (c >= U'\u0391' && c <= U'\u03A9' && c != U'\u03A2') return c + 0x20;  // Greek
    return c;
}

CaseFold foldOf(int page) {
    CaseFold fold{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        fold[byte] = byte;
        if (!showsAsCharacter(page, byte)) continue;
        const int lower = byteShowing(page, lowerOf(codePage(page).character[byte]));
        if (lower >= 0) fold[byte] = static_cast<unsigned char>(lower);
    }
    return fold;
}

}  // namespace

const CaseFold& caseFold(int page) {
    static const auto tables = [] {
        std::vector<CaseFold> made(static_cast<std::size_t>(codePageCount()));
        for (int p = 0; p < codePageCount(); ++p) made[std::size_t(p)] = foldOf(p);
        return made;
    }();
    return tables[std::size_t(page)];
}

}  // namespace recpad
