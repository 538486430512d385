#include "files/file_sample.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/program_end.h"
#include "files/file_errors.h"

namespace recpad {

using namespace error;
using namespace file_error;

namespace {

// The bytes at the position, as many as there are; a refused read closes the file first.
std::string readBytes(int fd, int64_t position, int64_t count) {
    std::string bytes(std::size_t(count), '\0');
    const int64_t got = readAt(fd, bytes.data(), count, position);
    if (got < 0) {
        ::close(fd);
        failWithError(refused);
    }
    bytes.resize(std::size_t(got));
    return bytes;
}

}  // namespace

FileSample readFileSample(const std::string& name, std::size_t headBytes, std::size_t tailBytes) {
    const int fd = openRetrying(systemPath(name, true), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) return {};
    if (fd < 0) failWithError(openError(errno, false));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failWithError(refused);
    }
    FileSample sample{true, int64_t(st.st_size), {}, {}};
    sample.head = readBytes(fd, 0, std::min(sample.length, int64_t(headBytes)));
    const int64_t tail = std::min(sample.length, int64_t(tailBytes));
    sample.tail = readBytes(fd, sample.length - tail, tail);
    ::close(fd);
    return sample;
}

}  // namespace recpad
