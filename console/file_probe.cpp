#include "console/file_probe.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "console/glyphs.h"
#include "console/program_end.h"

namespace recpad {
namespace {

constexpr int noName = 52;
constexpr int badName = 64;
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
        default:
            return refused;
    }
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
        return {true, int64_t(st.st_size)};
    }
    if (errno != ENOENT) failWithError(statError(errno));
    requireDirectory(parentOf(path));
    return {};
}

}  // namespace recpad
