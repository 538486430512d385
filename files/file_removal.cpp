// Emptying and deleting files by name, never a file open as a record file.
#include "files/file_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_end.h"
#include "files/file_errors.h"
#include "files/record_file.h"

namespace recpad {

using namespace error;
using namespace file_error;

void emptyFile(const std::string& name) {
    const std::string path = systemPath(name, false);
    // Checked and cut through the same open file, so no rename in between can swap the target.
    const int fd = openRetrying(path, O_WRONLY | O_CREAT);
    const int err = errno;
    if (fd < 0) failWithError(openError(err, true), path, err);
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = refused;
    } else if (isOpenAsRecordFile(uint64_t(st.st_dev), uint64_t(st.st_ino))) {
        error = alreadyOpen;
    } else if (S_ISREG(st.st_mode) && st.st_size != 0) {
        int cut;
        do cut = ::ftruncate(fd, 0);
        while (cut != 0 && errno == EINTR);
        if (cut != 0) error = errno == ETXTBSY ? locked : refused;
    }
    ::close(fd);
    if (error) failWithError(error);
}

namespace {

// Bytes of the UTF-8 character starting at i (a stray byte counts as one).
std::size_t characterLength(std::string_view s, std::size_t i) {
    std::size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j - i;
}

// * matches any run of characters, ? exactly one; nothing else is special. A leading dot must
// be matched by a dot, as hidden files are left out of wildcard deletes.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (!name.empty() && name[0] == '.' && (pattern.empty() || pattern[0] != '.')) return false;
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += characterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            starN += characterLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

struct Match {
    std::string path;
    struct stat st;
};

// Adds the path when it is an ordinary file (a link is not one). False, with errno set, when
// there is nothing by that name to look at.
bool addIfOrdinary(std::vector<Match>& matches, std::string path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISREG(st.st_mode)) matches.push_back({std::move(path), st});
    return true;
}

std::vector<Match> matchExact(const std::string& path, const std::string& directory) {
    std::vector<Match> matches;
    if (addIfOrdinary(matches, path)) return matches;
    if (errno == ENOTDIR) failWithError(noPath);
    if (errno != ENOENT) failWithError(refused);
    // A missing name is no match only when its directory is there to hold it.
    requireDirectory(directory, path);
    return matches;
}

std::vector<Match> matchPattern(const std::string& prefix, const std::string& directory,
                                const std::string& pattern) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) failWithError(errno == ENOENT || errno == ENOTDIR ? noPath : refused);
    std::vector<Match> matches;
    while (const dirent* entry = ::readdir(dir))
        if (wildcardMatch(pattern, entry->d_name)) addIfOrdinary(matches, prefix + entry->d_name);
    ::closedir(dir);
    return matches;
}

}  // namespace

void deleteFiles(const std::string& pattern) {
    const std::string path = systemPath(pattern, false);
    const std::size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string last = path.substr(prefix.size());
    const std::string directory = prefix.empty() ? "." : prefix;
    const std::vector<Match> matches = last.find_first_of("*?") == std::string::npos
                                           ? matchExact(path, directory)
                                           : matchPattern(prefix, directory, last);
    if (matches.empty()) failWithError(noMatch);
    // All or nothing where it can be: an open file refuses the whole delete.
    for (const Match& m : matches)
        if (isOpenAsRecordFile(uint64_t(m.st.st_dev), uint64_t(m.st.st_ino)))
            failWithError(alreadyOpen);
    for (const Match& m : matches)
        if (::unlink(m.path.c_str()) != 0 && errno != ENOENT) failWithError(unlinkError(errno));
}

}  // namespace recpad
