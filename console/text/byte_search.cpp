#include "console/text/byte_search.h"

#include <cstring>

namespace recpad {

// memmem (a GNU extension that <cstring> declares) runs a two-way search with a vectorised
// skip: several times the speed of a first-byte search on text where that byte is common.
std::size_t findBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (needle.empty() || from >= haystack.size()) return std::string_view::npos;
    const void* hit =
        ::memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    if (hit == nullptr) return std::string_view::npos;
    return std::size_t(static_cast<const char*>(hit) - haystack.data());
}

}  // namespace recpad
