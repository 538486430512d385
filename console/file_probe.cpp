#include "console/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "console/glyphs.h"
#include "console/program_end.h"

namespace recpad {
namespace {

constexpr int noName = 52;
constexpr int badName = 64;
constexpr int locked = 70;
constexpr int refused = 75;
constexpr int noPath = 76;

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A missing name is only "no such file" when its directory is there to hold it.
void requireDirectory(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        failWithError(errno == ENOENT || errno == ENOTDIR ? noPath : refused);
    if (!S_ISDIR(st.st_mode)) failWithError(noPath);
}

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

bool accessRefused(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// Opened as the editor opens its file, read-write, else write-only, else read-only, but never
// created: a file removed since it was looked up is missing, not made anew. -1 when missing.
int openExisting(const std::string& path) {
    int err = 0;
    for (int mode : {O_RDWR, O_WRONLY, O_RDONLY}) {
        int fd;
        do fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0) return fd;
        if (errno == ENOENT) return -1;
        if (err == 0) err = errno;
        if (!accessRefused(errno)) break;
    }
    failWithError(err == EISDIR ? refused : statError(err));
}

}  // namespace

FileProbe probeFile(const std::string& name) {
    if (name.empty()) failWithError(noName);
    if (name.find('\0') != std::string::npos || name.find_first_of("*?") != std::string::npos)
        failWithError(badName);
    const std::string path = systemFileName(name);
    if (path.size() >= PATH_MAX) failWithError(badName);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) failWithError(refused);
        if (st.st_size == 0) return {true, 0};  // refused as no file: nothing to open
        const int fd = openExisting(path);
        if (fd >= 0) {
            const bool measured = ::fstat(fd, &st) == 0;
            ::close(fd);
            if (!measured) failWithError(refused);
            return {true, int64_t(st.st_size)};
        }
    } else if (errno != ENOENT) {
        failWithError(statError(errno));
    }
    requireDirectory(parentOf(path));
    return {};
}

}  // namespace recpad
