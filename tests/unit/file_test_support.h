// What the tests of the file layer share: the number of the error an action ends the program
// with, whether a running program is locked here, and a directory of the test's own that is the
// working directory while it lives.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/program_end.h"
#include "tests/support/temp_directory.h"

namespace recpad::test {

inline constexpr int noError = -1;

// The number of the error the action ends with, or noError.
inline int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ProgramEnd& e) {
        EXPECT_EQ(e.kind, ProgramEnd::Kind::error);
        return e.errorNumber;
    }
    return noError;
}

// Whether this system refuses to open a running program (/proc/self/exe) for writing, found
// out apart from the code under test, so that a lock the code fails to notice shows as a
// failure, not a skip: empty when it does, else why the test cannot be made here.
inline std::string whyRunningProgramIsNotLocked() {
    const int fd = ::open("/proc/self/exe", O_RDWR | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    if (fd >= 0) return "this system lets a running program be opened for writing";
    if (errno == ETXTBSY) return {};
    return std::string("/proc/self/exe cannot be opened: ") + std::strerror(errno);
}

// The test's own directory, the working directory while it lives.
struct WorkingDirectory : support::WorkingDirectory {
    WorkingDirectory() : support::WorkingDirectory("recpad-unit") {}
};

}  // namespace recpad::test
