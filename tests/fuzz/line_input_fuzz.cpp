// libFuzzer target: any bytes decoded into keys and typed at a line input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "input_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    recpad::checks::Decoding decoded = recpad::checks::decodeArriving(bytes, {});
    std::string problem = decoded.problem;
    if (problem.empty()) problem = recpad::checks::checkLineInput(decoded.keys);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
