#include "files/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "base/program_end.h"
#include "files/file_errors.h"

namespace recpad {

using namespace error;
using namespace file_error;

namespace {

int statError(int err) {
    switch (err) {
        case ENOTDIR:
            return noPath;
        case ENAMETOOLONG:
            return badName;
        case ETXTBSY:
        case EBUSY:
        case EAGAIN:
            return locked;
        default:
            return refused;
    }
}

// Opened as the file is to be opened, for editing read-write, else write-only, else read-only,
// but never created: a file removed since it was looked up is missing, not made anew. -1 when
// missing. A file only to be read is never opened for writing: that could fail where reading
// does not (a running program), and tells watchers of the file it was written.
int openExisting(const std::string& path, OpenFor use) {
    static constexpr int editing[] = {O_RDWR, O_WRONLY, O_RDONLY};
    static constexpr int reading[] = {O_RDONLY};
    int err = 0;
    for (int mode : use == OpenFor::editing ? std::span<const int>(editing) : reading) {
        const int fd = openRetrying(path, mode | O_NOCTTY);
        if (fd >= 0) return fd;
        if (errno == ENOENT) return -1;
        if (err == 0) err = errno;
        if (!accessRefused(errno)) break;
    }
    failWithError(err == EISDIR ? refused : statError(err), path, err);
}

}  // namespace

FileProbe probeFile(const std::string& name, OpenFor use) {
    const std::string path = systemPath(name, true);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) failWithError(refused, path, EISDIR);
        if (st.st_size == 0) return {true, 0};  // refused as no file: nothing to open
        const int fd = openExisting(path, use);
        if (fd >= 0) {
            const bool measured = ::fstat(fd, &st) == 0;
            ::close(fd);
            if (!measured) failWithError(refused);
            return {true, int64_t(st.st_size)};
        }
    } else if (const int err = errno; err != ENOENT) {
        failWithError(statError(err), path, err);
    }
    requireDirectory(parentOf(path), path);
    return {};
}

}  // namespace recpad
