/*
 * Finds out what the machine can do by trying it or by reading the limit in force, and returns the
 * reason as text for a skip message. The functions share no state; only makeSparseFile leaves
 * something behind, the file it made.
 */
#include "tests/support/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace recpad::support {

std::string whyNoProcFile(const std::string& path) {
    std::ifstream file(path);
    char first = 0;
    // Reading one byte matters, since a file can open and still refuse to be read.
    if (!file || !file.get(first)) return path + " cannot be read on this machine";
    return {};
}

std::string makeSparseFile(const std::string& path, std::uintmax_t bytes) {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + path + ": " + std::strerror(errno);
    struct stat st {};
    std::string why;
    // ftruncate sets the length without writing data. st_blocks counts units of 512 bytes, so more
    // than 1 MiB in use means not sparse.
    if (::ftruncate(fd, off_t(bytes)) != 0) {
        why = "the file system cannot hold a file of " + std::to_string(bytes) +
              " bytes: " + std::strerror(errno);
    } else if (::fstat(fd, &st) != 0 || st.st_blocks * 512 > (1 << 20)) {
        why = "the file system does not keep a file of " + std::to_string(bytes) + " bytes sparse";
    }
    ::close(fd);
    if (!why.empty()) ::unlink(path.c_str());
    return why;
}

std::string whyNoFileSizeLimit(rlim_t bytes) {
    rlimit now{};
    if (getrlimit(RLIMIT_FSIZE, &now) != 0)
        return std::string("the file-size limit cannot be read: ") + std::strerror(errno);
    // Lowering a limit is always allowed; raising the hard limit needs root.
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < bytes && geteuid() != 0)
        return "the file-size limit is held below " + std::to_string(bytes) + " bytes";
    return {};
}

}  // namespace recpad::support
