// libFuzzer target: any bytes through the key decoder, cut on arrival where the input's first
// bytes say. A broken rule aborts with what broke.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "input_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned char erase = (data[0] & 1) ? 8 : 127;
    std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    std::vector<std::size_t> cuts = {std::size_t(data[1]) % (bytes.size() + 1),
                                     std::size_t(data[2]) % (bytes.size() + 1)};
    if (cuts[1] < cuts[0]) std::swap(cuts[0], cuts[1]);
    std::string problem = recpad::checks::checkDecoder(bytes, cuts, erase);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
