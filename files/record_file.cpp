#include "files/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

#include "base/program_end.h"
#include "files/file_errors.h"

namespace recpad {

using namespace error;
using namespace file_error;

namespace {

// A fresh read fetches a small block (a page of the editor fits); reading on in order doubles
// it up to the largest, so a sequential pass costs one system call per 512 KiB. The transfer
// writes each block's kept records in one call too. The largest block stays within the
// processor's second-level cache, and a write of it asks the kernel for no large run of free
// pages: measured on 1 GiB on a busy machine, blocks of 2 MiB made a transfer take from 0.25
// to 0.9 s, blocks of 512 KiB from 0.29 to 0.36 s, about what cat takes.
constexpr int64_t firstAheadBlock = int64_t{64} * 1024;
constexpr int64_t largestAheadBlock = int64_t{512} * 1024;

static_assert(maxRecordLength <= firstAheadBlock, "every fetch holds a whole record");
static_assert(int64_t{std::numeric_limits<int32_t>::max()} * maxRecordLength <
                  std::numeric_limits<off_t>::max(),
              "every record position fits in off_t");

// Never destroyed, so a handle that outlives static destruction can still unregister.
std::vector<RecordFile*>& openFiles() {
    static auto* files = new std::vector<RecordFile*>;
    return *files;
}

void unregister(RecordFile* file) {
    auto& files = openFiles();
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
}

struct Opened {
    int fd;
    int mode;  // O_RDWR, O_WRONLY or O_RDONLY
};

// Read-write (creating a missing file when asked), else write-only, else read-only. The first
// refusal is the one reported: a file that could not be created is not "missing" to the later
// tries. A missing file not to be created gives fd -1.
Opened openForRecords(const std::string& path, bool create) {
    int fd = openRetrying(path, O_RDWR | (create ? O_CREAT : 0));
    if (fd >= 0) return {fd, O_RDWR};
    const int first = errno;
    if (first == ENOENT && !create) return {-1, 0};
    if (accessRefused(first)) {
        for (int mode : {O_WRONLY, O_RDONLY}) {
            fd = openRetrying(path, mode);
            if (fd >= 0) return {fd, mode};
            const int err = errno;
            if (!accessRefused(err) && err != ENOENT)
                failWithError(openError(err, false), path, err);
        }
    }
    failWithError(openError(first, false), path, first);
}

}  // namespace

RecordFile::~RecordFile() {
    closeFile();
}

void RecordFile::checkOpening(int recordLength) const {
    if (fd >= 0) failWithError(alreadyOpen);
    if (recordLength < 1 || recordLength > maxRecordLength) failWithError(badArgument);
}

void RecordFile::openRecords(const std::string& name, int recordLength) {
    checkOpening(recordLength);
    const Opened opened = openForRecords(systemPath(name, true), true);
    adopt(opened.fd, opened.mode, name, recordLength);
}

bool RecordFile::openExisting(const std::string& name, int recordLength, bool forWriting) {
    checkOpening(recordLength);
    const std::string path = systemPath(name, true);
    Opened opened{-1, O_RDONLY};
    if (forWriting) {
        opened = openForRecords(path, false);
    } else {
        opened.fd = openRetrying(path, O_RDONLY);
        const int err = errno;
        if (opened.fd < 0 && err != ENOENT) failWithError(openError(err, false), path, err);
    }
    if (opened.fd < 0) {
        requireDirectory(parentOf(path), path);
        return false;
    }
    adopt(opened.fd, opened.mode, name, recordLength);
    return true;
}

void RecordFile::openForReading(const std::string& name, int recordLength) {
    openOnly(name, recordLength, O_RDONLY);
}

void RecordFile::openForChanging(const std::string& name, int recordLength) {
    openOnly(name, recordLength, O_RDWR);
}

void RecordFile::openOnly(const std::string& name, int recordLength, int mode) {
    checkOpening(recordLength);
    const std::string path = systemPath(name, true);
    const int opened = openRetrying(path, mode);
    const int err = errno;
    if (opened < 0) failWithError(openError(err, false), path, err);
    adopt(opened, mode, name, recordLength);
}

void RecordFile::adoptDescriptor(int opened, const std::string& name, int recordLength) {
    checkOpening(recordLength);
    adopt(opened, O_RDWR, name, recordLength);
}

// Takes an open descriptor as this handle's file; a directory is refused.
void RecordFile::adopt(int opened, int mode, const std::string& name, int recordLength) {
    struct stat st {};
    if (::fstat(opened, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(opened);
        failWithError(refused, systemPath(name, true), err);
    }
    fd = opened;
    readable = mode != O_WRONLY;
    writable = mode != O_RDONLY;
    length = recordLength;
    fileName = name;
    record.assign(std::size_t(length), '\0');
    dev = uint64_t(st.st_dev);
    ino = uint64_t(st.st_ino);
    knownLength = int64_t(st.st_size);
    written = false;
    aheadLength = 0;
    lastRead = 0;
    openFiles().push_back(this);
}

int64_t RecordFile::fileLength() {
    if (fd < 0) failWithError(noName);
    struct stat st {};
    if (::fstat(fd, &st) != 0) failClosed(refused);
    return int64_t(st.st_size);
}

RecordFile::NameState RecordFile::nameState() const {
    if (fd < 0) failWithError(noName);
    struct stat st {};
    if (::stat(systemPath(fileName, true).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? NameState::removed : NameState::same;
    const bool same = uint64_t(st.st_dev) == dev && uint64_t(st.st_ino) == ino;
    return same ? NameState::same : NameState::replaced;
}

int64_t RecordFile::positionOf(int32_t n) const {
    if (fd < 0) failWithError(noName);
    if (n <= 0) failWithError(badPosition);
    return int64_t{n - 1} * length;
}

// The position of record n, with the read-ahead block holding it whole when the file does.
int64_t RecordFile::readAhead(int32_t n) {
    const int64_t position = positionOf(n);
    if (!readable) failClosed(refused);
    const bool inOrder = int64_t{n} == int64_t{lastRead} + 1;  // lastRead may be the largest
    if (!inOrder || position < aheadStart || position + length > aheadStart + aheadLength)
        fetchAhead(position, inOrder);
    return position;
}

void RecordFile::readRecord(int32_t n) {
    const int64_t position = readAhead(n);
    if (record.size() != std::size_t(length)) record.resize(std::size_t(length));
    const int64_t present = std::clamp<int64_t>(aheadStart + aheadLength - position, 0, length);
    std::memcpy(record.data(), ahead.data() + (position - aheadStart), std::size_t(present));
    if (present < length) std::memset(record.data() + present, 0, std::size_t(length - present));
    lastRead = n;
}

std::string_view RecordFile::readRecords(int32_t n, int32_t most) {
    const std::span<char> bytes = recordsAhead(n, most);
    return {bytes.data(), bytes.size()};
}

std::span<char> RecordFile::takeRecords(int32_t n, int32_t most) {
    const std::span<char> bytes = recordsAhead(n, most);
    aheadLength = 0;
    return bytes;
}

std::span<char> RecordFile::recordsAhead(int32_t n, int32_t most) {
    const int64_t position = readAhead(n);
    const int64_t inBlock = (aheadStart + aheadLength - position) / length;
    const int64_t count = std::min({inBlock, int64_t{most}, int64_t{INT32_MAX} - n + 1});
    if (count < 1) {  // the end of the file, where the bytes of a short record read as 0
        readRecord(n);
        return record;
    }
    char* first = ahead.data() + (position - aheadStart);
    record.assign(first + (count - 1) * length, std::size_t(length));
    lastRead = int32_t(n + count - 1);
    return {first, std::size_t(count * length)};
}

void RecordFile::fetchAhead(int64_t position, bool inOrder) {
    int64_t block = inOrder ? std::min(aheadBlock * 2, largestAheadBlock) : firstAheadBlock;
    block = std::max(block, firstAheadBlock);
    if (int64_t(ahead.size()) < block) {
        ahead = {};  // the old block goes first: its bytes are read afresh anyway
        ahead.resize(std::size_t(block));
    }
    aheadStart = position;
    aheadBlock = block;
    aheadLength = readAt(fd, ahead.data(), block, position);
    if (aheadLength < 0) {
        aheadLength = 0;
        failClosed(refused, errno);
    }
}

void RecordFile::forgetReadAhead() {
    aheadLength = 0;
    lastRead = 0;
}

// A record written is seen by the next read even when that read is served from the block.
void RecordFile::patchAhead(const char* bytes, int64_t count, int64_t position) {
    const int64_t from = std::max(position, aheadStart);
    const int64_t to = std::min(position + count, aheadStart + aheadLength);
    if (from < to)
        std::memcpy(ahead.data() + (from - aheadStart), bytes + (from - position),
                    std::size_t(to - from));
}

void RecordFile::writeRecord(int32_t n) {
    if (record.size() != std::size_t(length)) record.resize(std::size_t(length), ' ');
    writeRecords(n, record.data(), 1);
}

void RecordFile::writeRecords(int32_t n, const char* bytes, int32_t count) {
    const std::string_view piece(bytes, std::size_t(std::max(count, 0)) * std::size_t(length));
    writeRecords(n, std::span(&piece, 1));
}

void RecordFile::writeRecords(int32_t n, std::span<const std::string_view> pieces) {
    const int64_t position = positionOf(n);
    if (!writable) failClosed(refused);
    int64_t size = 0;
    for (std::string_view piece : pieces) size += int64_t(piece.size());
    if (size == 0) return;
    if ((size - 1) / length > int64_t{INT32_MAX} - n) failWithError(badPosition);
    int64_t at = position;
    for (std::string_view piece : pieces) {
        patchAhead(piece.data(), int64_t(piece.size()), at);
        at += int64_t(piece.size());
    }
    if (int err = writeAt(pieces, size, position)) failClosed(writeError(err), err);
}

// Writes all of it, or answers the system's reason (errno); a record left half written at the end
// of the file is cut off again, so the file holds whole records only. Gathered: as many pieces as
// one call takes, from where the last call stopped.
int RecordFile::writeAt(std::span<const std::string_view> pieces, int64_t count, int64_t position) {
    constexpr std::size_t most = IOV_MAX;
    iovec gather[most];
    std::size_t first = 0, skip = 0;  // the bytes of pieces[first] written already
    int64_t done = 0;
    while (done < count) {
        std::size_t used = 0;
        for (std::size_t i = first; i < pieces.size() && used < most; ++i, ++used) {
            const std::size_t from = i == first ? skip : 0;
            gather[used] = {const_cast<char*>(pieces[i].data() + from), pieces[i].size() - from};
        }
        ssize_t put = ::pwritev(fd, gather, int(used), off_t(position + done));
        if (put > 0) {
            done += put;
            written = true;
            for (auto left = std::size_t(put); left > 0;) {
                const std::size_t rest = pieces[first].size() - skip;
                if (left < rest) {
                    skip += left;
                    break;
                }
                left -= rest;
                ++first;
                skip = 0;
            }
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        const int err = put == 0 ? ENOSPC : errno;
        dropPartialRecord(position, done);
        return err;
    }
    knownLength = std::max(knownLength, position + count);
    return 0;
}

void RecordFile::dropPartialRecord(int64_t position, int64_t done) {
    if (done % length == 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || int64_t(st.st_size) != position + done) return;
    const int64_t whole = std::max(knownLength, position + done / length * length);
    if (whole < position + done) (void)!::ftruncate(fd, off_t(whole));
}

void RecordFile::setSyncAtClose(bool on) {
    syncAtClose = on;
}

void RecordFile::fillBuffer(std::string_view text) {
    record.assign(text.substr(0, std::size_t(length)));
    record.resize(std::size_t(length), ' ');
}

// Closes whatever happens and answers the first error: the sync's, then the close's.
int RecordFile::closeFile() {
    if (fd < 0) return 0;
    int error = 0;
    if (written && syncAtClose) {
        int synced;
        do synced = ::fdatasync(fd);
        while (synced != 0 && errno == EINTR);
        // A pipe or device that cannot be synced answers EINVAL or EROFS: nothing to keep.
        if (synced != 0 && errno != EINVAL && errno != EROFS) error = writeError(errno);
    }
    if (::close(fd) != 0 && errno != EINTR && written && error == 0) error = writeError(errno);
    fd = -1;
    aheadLength = 0;
    lastRead = 0;
    unregister(this);
    return error;
}

void RecordFile::failClosed(int number, int systemError, std::source_location where) {
    closeFile();
    if (systemError == 0) failWithError(number, where);
    failWithError(number, systemPath(fileName, false), systemError, where);
}

void RecordFile::close() {
    if (int error = closeFile()) failWithError(error);
}

// Every file is closed before a failure of any one of them is reported.
void RecordFile::closeAll() {
    int first = 0;
    while (!openFiles().empty()) {
        const int error = openFiles().back()->closeFile();
        if (first == 0) first = error;
    }
    if (first) failWithError(first);
}

bool isOpenAsRecordFile(uint64_t device, uint64_t inode) {
    for (const RecordFile* f : openFiles())
        if (f->device() == device && f->inode() == inode) return true;
    return false;
}

bool namesOpenRecordFile(const std::string& name) {
    struct stat st {};
    return ::stat(systemPath(name, true).c_str(), &st) == 0 &&
           isOpenAsRecordFile(uint64_t(st.st_dev), uint64_t(st.st_ino));
}

}  // namespace recpad
