#include "files/file_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/program_end.h"
#include "text/glyphs.h"

namespace recpad::file_error {

using namespace error;

// The name for the system call; refuses what no system call should see.
std::string systemPath(const std::string& name, bool refuseWildcards) {
    if (name.empty()) failWithError(noName);
    if (name.find('\0') != std::string::npos) failWithError(badName);
    if (refuseWildcards && name.find_first_of("*?") != std::string::npos) failWithError(badName);
    std::string path = systemFileName(name);
    if (path.size() >= PATH_MAX) failWithError(badName);
    return path;
}

bool accessRefused(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

int openError(int err, bool emptying) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return noPath;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return badName;
        case ETXTBSY:
        case EBUSY:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EAGAIN:
            return locked;
        case ENOSPC:
        case EDQUOT:
            return directoryFull;
        case EMFILE:
        case ENFILE:
            return emptying ? directoryFull : refused;
        default:
            return refused;
    }
}

int writeError(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? diskFull : refused;
}

int unlinkError(int err) {
    switch (err) {
        case ENOTDIR:
            return noPath;
        case EBUSY:
        case ETXTBSY:
            return locked;
        default:
            return refused;
    }
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void requireDirectory(const std::string& directory, const std::string& name) {
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0) {
        const int err = errno;
        failWithError(err == ENOENT || err == ENOTDIR ? noPath : refused, name, err);
    }
    if (!S_ISDIR(st.st_mode)) failWithError(noPath, name, ENOTDIR);
}

int openRetrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int64_t readAt(int fd, char* data, int64_t count, int64_t position) {
    int64_t done = 0;
    while (done < count) {
        ssize_t got = ::pread(fd, data + done, std::size_t(count - done), off_t(position + done));
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        done += got;
    }
    return done;
}

}  // namespace recpad::file_error
