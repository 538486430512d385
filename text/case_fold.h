// Letters in either case, in each code page: a find with U compares every byte through its
// page's table.
#pragma once

#include <array>

namespace recpad {

// Each byte's form for a find in any case: two bytes match where their forms are equal.
using CaseFold = std::array<unsigned char, 256>;

// The byte each byte of the page folds to: every letter the page has in both cases (A-Z, À and
// à, Ü and ü, Ø and ø, Š and š, Σ and σ, ...) to its lower-case byte; every other byte, and a
// letter whose other case the page lacks (ß, ı, µ), to itself. Page 0 is code page 437.
const CaseFold& caseFold(int page);

}  // namespace recpad
