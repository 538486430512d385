// Record access to a byte file: record n (from 1) of length L occupies bytes (n-1)*L to n*L-1.
// Every failure ends the program through failWithError with the file error numbers.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recpad {

inline constexpr int defaultRecordLength = 128;
inline constexpr int maxRecordLength = 32767;

class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // Closes; a failure here cannot be reported (the program is ending already, or close() was
    // skipped), so close() explicitly where it matters.
    ~RecordFile();

    // Opens read-write, else write-only, else read-only; a missing file is created empty.
    // The name is CP437 bytes, converted to UTF-8 for the system call only.
    void openRecords(const std::string& name, int recordLength = defaultRecordLength);
    // Opens read-only, never for writing and never creating: a read-only file or file system
    // is fine, and every write is refused (error 75) without reaching the file.
    void openForReading(const std::string& name, int recordLength);
    // As openRecords, or with `forWriting` false as openForReading, but a missing file is never
    // created: false when no file has the name in a directory that is there, which the caller
    // tells the user as for any missing name.
    bool openExisting(const std::string& name, int recordLength, bool forWriting);
    // Takes a descriptor opened read-write, as the file of that name: for a file made under
    // another name, which takes this one later.
    void adoptDescriptor(int opened, const std::string& name, int recordLength);
    // Opens read-write and only so, never creating: for a change of the records in place, a
    // file that cannot be written is refused before anything is read.
    void openForChanging(const std::string& name, int recordLength);
    int64_t fileLength();
    void readRecord(int32_t n);              // bytes beyond the end of the file read as 0
    void writeRecord(int32_t n);             // seen by every later read of this file
    void fillBuffer(std::string_view text);  // left-justified, cut or padded with blanks
    // In bulk, for a pass over the file: the bytes of records n, n + 1, ... (at least one, at
    // most `most`) as they stand in the read-ahead block, valid until the next call on this
    // file. The record buffer then holds the last of them, as if each had been read in turn.
    std::string_view readRecords(int32_t n, int32_t most);
    // The same bytes, for the caller to change in place (the transfer packs the records it
    // keeps there): the block is given up, so the next read fetches from the file again, at
    // the block size reached.
    std::span<char> takeRecords(int32_t n, int32_t most);
    // Writes `count` records from `bytes` as records n, n + 1, ..., as writeRecord would write
    // them one by one from the record buffer, which is left as it was.
    void writeRecords(int32_t n, const char* bytes, int32_t count);
    // The same for pieces of whole records, one after another from record n on, in as few
    // system calls as the system allows.
    void writeRecords(int32_t n, std::span<const std::string_view> pieces);
    void close();
    static void closeAll();

    // Drops the read-ahead block, so the next read comes from the file as it is now: for a
    // read after a wait, during which another program may have changed the file.
    void forgetReadAhead();

    // A file that was written is synced at close, unless this is off: for a transfer's target
    // written where it is (a device or a FIFO, where there is nothing to keep), never for a
    // copy that is to take a file's name. The setting belongs to the handle and stays across
    // close and open.
    void setSyncAtClose(bool on);

    bool isOpen() const { return fd >= 0; }
    bool canRead() const { return fd >= 0 && readable; }
    int recordLength() const { return length; }
    std::string& buffer() { return record; }  // exactly recordLength bytes
    const std::string& buffer() const { return record; }
    const std::string& name() const { return fileName; }
    // Identity of the open file: two names are the same file when device and inode agree.
    uint64_t device() const { return dev; }
    uint64_t inode() const { return ino; }
    int descriptor() const { return fd; }  // for a mapping of the file (RecordMap)
    // Whether the name still leads to the open file: another program may have renamed a file
    // over it or removed it since it was opened. One stat of the name; a name that cannot be
    // looked at for another reason counts as unchanged.
    enum class NameState { same, replaced, removed };
    NameState nameState() const;

  private:
    int fd = -1;
    int length = defaultRecordLength;
    std::string fileName;
    std::string record;
    uint64_t dev = 0;
    uint64_t ino = 0;
    bool readable = false;
    bool writable = false;
    bool written = false;  // synced at close when something was written
    bool syncAtClose = true;
    int64_t knownLength = 0;  // the length as this handle left it, for undoing a partial record

    // Read-ahead block: bytes [aheadStart, aheadStart + aheadLength) of the file, valid only for
    // the record after lastRead; any other read fetches afresh, so changes from outside show.
    std::vector<char> ahead;
    int64_t aheadStart = 0;
    int64_t aheadLength = 0;
    int64_t aheadBlock = 0;  // size of the last fetch; doubles while reading goes on in order
    int32_t lastRead = 0;

    void checkOpening(int recordLength) const;
    void openOnly(const std::string& name, int recordLength, int mode);  // O_RDONLY or O_RDWR
    void adopt(int opened, int mode, const std::string& name, int recordLength);
    int64_t positionOf(int32_t n) const;
    int64_t readAhead(int32_t n);
    std::span<char> recordsAhead(int32_t n, int32_t most);
    void fetchAhead(int64_t position, bool inOrder);
    void patchAhead(const char* bytes, int64_t count, int64_t position);
    int writeAt(std::span<const std::string_view> pieces, int64_t count, int64_t position);
    void dropPartialRecord(int64_t position, int64_t done);
    int closeFile();
    // With the system's reason, when there is one, told after the terminal is restored.
    [[noreturn]] void failClosed(int number, int systemError = 0,
                                 std::source_location where = std::source_location::current());
};

// A file with this device and inode is open as a RecordFile.
bool isOpenAsRecordFile(uint64_t device, uint64_t inode);
// The name leads to a file open as a RecordFile, found without opening it: a transfer's target
// that is the data file is told apart before anything opens the data file for writing.
bool namesOpenRecordFile(const std::string& name);

}  // namespace recpad
