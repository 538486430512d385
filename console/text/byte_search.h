// Finding a run of bytes inside a larger one: the inner scan of a find over a whole file, which
// must keep up with reading the file from the page cache.
#pragma once

#include <cstddef>
#include <string_view>

namespace recpad {

// The offset of the first `needle` in `haystack` that starts at `from` or later, or npos. An
// empty needle is never found.
std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace recpad
