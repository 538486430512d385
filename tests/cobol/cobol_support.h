// What the COBOL oracle's tests share: their fixtures, a shell command's output, and whether
// cobc is there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace recpad::cobol {

inline std::string fixture(const std::string& name) {
    std::ifstream in(std::string(COBOL_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard output of a shell command, and its exit status.
struct Run {
    std::string out;
    int status = -1;
};

inline Run run(const std::string& command) {
    Run r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) r.out.append(block, n);
    r.status = pclose(pipe);
    return r;
}

inline bool haveCobc() {
    return std::system("command -v cobc >/dev/null 2>&1") == 0;
}

}  // namespace recpad::cobol
