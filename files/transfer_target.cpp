#include "files/transfer_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

#include "base/program_end.h"
#include "files/file_errors.h"
#include "files/file_probe.h"
#include "files/file_removal.h"

namespace recpad {

using namespace error;
using namespace file_error;

namespace {

constexpr int mostLinks = 40;  // as the kernel follows them
constexpr const char* partialSuffix = ".recpad-partial";

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to through its symbolic links, which need not exist yet: a link is
// followed, and the file it names is the one replaced. A loop is left to the open to refuse.
std::string followLinks(std::string path) {
    for (int n = 0; n < mostLinks; ++n) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char to[PATH_MAX];
        const ssize_t size = ::readlink(path.c_str(), to, sizeof to - 1);
        if (size <= 0) return path;
        const std::string link(to, std::size_t(size));
        if (link[0] == '/') {
            path = link;
        } else {
            path = directoryOf(path);
            path += '/';
            path += link;
        }
    }
    return path;
}

// A leftover of a copy that was killed: replaced, but only as a name. It is removed, not
// opened, so a link there leads nowhere; a file open here (the data file) is refused.
void removeLeftover(const std::string& path, const std::string& shown) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    if (isOpenAsRecordFile(uint64_t(st.st_dev), uint64_t(st.st_ino))) failWithError(alreadyOpen);
    if (S_ISDIR(st.st_mode)) failWithError(refused, shown, EEXIST);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        const int err = errno;
        failWithError(unlinkError(err), shown, err);
    }
}

int createExclusive(const std::string& path, mode_t mode) {
    int fd;
    do fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void syncDirectory(const std::string& directory) {
    const int fd = openRetrying(directory, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string TransferTarget::temporaryPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string head = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string base = path.substr(head.size());
    // The temporary's name must fit where the target's did.
    const std::size_t room = NAME_MAX - 1 - std::char_traits<char>::length(partialSuffix);
    if (base.size() > room) base.resize(room);
    return head + "." + base + partialSuffix;
}

TransferTarget::~TransferTarget() {
    // A failed write has closed the copy already; it takes the name all the same.
    if (!file.isOpen() && temporary.empty()) return;
    try {
        finish();
    } catch (const ProgramEnd&) {
        // The end under way is the one to report.
    }
}

int64_t TransferTarget::existingLength() const {
    return probeFile(targetName, OpenFor::editing).length;
}

RecordFile& TransferTarget::open(int recordLength) {
    const std::string path = systemPath(targetName, true);
    finalPath = followLinks(path);
    struct stat st {};
    if (::stat(finalPath.c_str(), &st) != 0) {
        openTemporary(nullptr, recordLength);
        return file;
    }
    if (isOpenAsRecordFile(uint64_t(st.st_dev), uint64_t(st.st_ino))) failWithError(alreadyOpen);
    if (!S_ISREG(st.st_mode)) return openDirectly(recordLength);
    // The old target may be replaced only where it may be written.
    const int fd = openRetrying(finalPath, O_WRONLY | O_NOCTTY);
    const int err = errno;
    if (fd < 0) failWithError(openError(err, true), path, err);
    ::close(fd);
    openTemporary(&st, recordLength);
    return file.isOpen() ? file : openDirectly(recordLength);
}

// Written where it is, as ever: emptied (a regular file only) and opened.
RecordFile& TransferTarget::openDirectly(int recordLength) {
    emptyFile(targetName);
    file.openRecords(targetName, recordLength);
    file.setSyncAtClose(false);
    return file;
}

// Made anew with the old target's owner and permission bits where it can be, else 0666 less
// the umask. A directory that lets nothing be made in it leaves an old target to be written
// directly, as its own permission allows.
void TransferTarget::openTemporary(const struct stat* old, int recordLength) {
    const std::string shown = systemPath(targetName, true);
    const auto mode = old != nullptr ? mode_t(old->st_mode & 07777) : mode_t(0666);
    temporary = temporaryPath(finalPath);
    int fd = createExclusive(temporary, mode);
    if (fd < 0 && errno == EEXIST) {
        removeLeftover(temporary, shown);
        fd = createExclusive(temporary, mode);
    }
    if (fd < 0) {
        const int err = errno;
        temporary.clear();
        if (old != nullptr && accessRefused(err)) return;
        failWithError(openError(err, false), shown, err);
    }
    if (old != nullptr) {
        (void)!::fchown(fd, old->st_uid, old->st_gid);
        (void)!::fchmod(fd, mode);
    }
    file.adoptDescriptor(fd, targetName, recordLength);
}

void TransferTarget::finish() {
    if (temporary.empty()) {
        file.close();
        return;
    }
    std::optional<ProgramEnd> closing;
    try {
        file.close();
    } catch (const ProgramEnd& end) {
        closing = end;
    }
    if (const int err = renameOntoTarget())
        failWithError(refused, systemPath(targetName, true), err);
    if (closing) throw *closing;
}

// The copy takes the target's name, or is removed when it cannot: no temporary stays behind.
int TransferTarget::renameOntoTarget() {
    const std::string from = temporary;
    temporary.clear();
    if (::rename(from.c_str(), finalPath.c_str()) == 0) {
        syncDirectory(directoryOf(finalPath));
        return 0;
    }
    const int err = errno;
    ::unlink(from.c_str());
    return err;
}

}  // namespace recpad
