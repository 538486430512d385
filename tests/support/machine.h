// What a test needs from the machine and a contributor's machine may not give: /proc, files
// far larger than the disk that take no room, a file-size limit. Each answers empty when the
// machine gives it, or why not, for GTEST_SKIP(), so that a test fails only for its own reason.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>

namespace recpad::support {

// The file (such as "/proc/self/io") can be read.
std::string whyNoProcFile(const std::string& path);

// Makes `path` a file of `bytes` zero bytes that takes (almost) no room on the disk.
std::string makeSparseFile(const std::string& path, std::uintmax_t bytes);

// A child of this process can set its file-size limit to `bytes`.
std::string whyNoFileSizeLimit(rlim_t bytes);

}  // namespace recpad::support
