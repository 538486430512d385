#include "files/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_end.h"
#include "file_test_support.h"
#include "files/file_removal.h"
#include "tests/support/machine.h"
#include "tests/support/records.h"

namespace recpad {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::noError;

// Runs the action in a child process and answers its exit status (or -1 if it did not exit).
int statusInChild(const std::function<int()>& action) {
    const pid_t pid = fork();
    // _exit skips the exit handlers and stream buffers that the child copied from the test
    // program, which would otherwise run or be written twice. An exit status keeps just 8 bits, so
    // an action has to answer with 0 to 255.
    if (pid == 0) _exit(action());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Records that tell their number: "R17:" followed by letters up to the length.
using support::records;
using support::recordText;

// Gives each test its own current directory and remembers which files were made immutable, so that
// they can be released at the end.
class RecordFileTest : public ::testing::Test {
  protected:
    // Before the directory goes.
    void TearDown() override {
        RecordFile::closeAll();
        // An immutable file cannot be deleted, even by root, so the flag has to go before the
        // directory is removed.
        for (const std::string& path : immutable) setImmutable(path, false);
    }

    // Truncates an existing file instead of replacing it, so a handle open on it still has the
    // same file. The name state test relies on this.
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        // Writes by size, so zero bytes in the text reach the file too.
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Reads the flags, changes the one bit and writes them back, so the file's other flags
    // survive. False means that the file could not be opened or its flags not be read or set.
    static bool setImmutable(const std::string& path, bool on) {
        // Read-only, because an immutable file refuses to be opened for writing, and the flag must
        // still be removable.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // When the flags could not be read, `done` is already false and the second call is
        // skipped, so flags that were not read are not written.
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    // Tries the opening itself instead of looking at the mode, which says nothing about what root
    // may do.
    static bool readWriteRefused(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd < 0;
    }

    // Makes the file refuse read-write opening: its mode for an ordinary user, the immutable
    // flag for root, who ignores modes. False when neither works here.
    bool makeReadOnly(const std::string& path) {
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (readWriteRefused(path)) return true;
        if (!setImmutable(path, true)) return false;
        // Noted before the last probe, so TearDown clears the flag even when the file turns out to
        // be writable still.
        immutable.push_back(path);
        return readWriteRefused(path);
    }

    test::WorkingDirectory dir;
    std::vector<std::string> immutable;
};

TEST_F(RecordFileTest, MissingFileIsCreatedWithLengthZero) {
    RecordFile file;
    // Opened without a length, which gives records of 128 bytes.
    file.openRecords("new.dat");
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.recordLength(), 128);
    EXPECT_EQ(file.fileLength(), 0);
    EXPECT_EQ(file.name(), "new.dat");
    file.close();
    EXPECT_FALSE(file.isOpen());
    ASSERT_TRUE(fs::exists("new.dat"));
    EXPECT_EQ(fs::file_size("new.dat"), 0u);
}

// The data file is opened this way: one that went missing is told, never made anew.
TEST_F(RecordFileTest, OpenExistingNeverCreates) {
    writeFile("here.dat", "abcdefgh");
    for (const bool forWriting : {true, false}) {
        SCOPED_TRACE(forWriting ? "for writing" : "for reading");
        RecordFile file;
        EXPECT_FALSE(file.openExisting("gone.dat", 4, forWriting));
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(fs::exists("gone.dat"));
        EXPECT_EQ(errorOf([&] { file.openExisting("nodir/gone.dat", 4, forWriting); }), 76);
        ASSERT_TRUE(file.openExisting("here.dat", 4, forWriting));
        file.readRecord(2);
        EXPECT_EQ(file.buffer(), "efgh");
        file.fillBuffer("WXYZ");
        EXPECT_EQ(errorOf([&] { file.writeRecord(1); }), forWriting ? noError : 75);
    }
    EXPECT_EQ(readFile("here.dat"), "WXYZefgh");
}

TEST_F(RecordFileTest, CodePageNameReachesTheSystemAsUtf8) {
    const std::string cp437 = "d\x84t\x84.dat";  // CP437 a-umlaut is 0x84
    const std::string utf8 = "d\xc3\xa4t\xc3\xa4.dat";
    RecordFile file;
    file.openRecords(cp437, 4);
    EXPECT_EQ(file.name(), cp437);
    file.fillBuffer("data");
    file.writeRecord(1);
    file.close();
    EXPECT_EQ(readFile(utf8), "data");
    // No file may appear under the raw CP437 bytes. The calls after this one show that emptying
    // and deleting translate the name in the same way.
    EXPECT_FALSE(fs::exists(cp437));
    emptyFile(cp437);
    EXPECT_EQ(fs::file_size(utf8), 0u);
    // The wildcard stands for the second umlaut, which is one character in CP437 and two bytes in
    // the name on disk.
    deleteFiles("d\x84t?.dat");
    EXPECT_FALSE(fs::exists(utf8));
}

TEST_F(RecordFileTest, BytesBeyondTheEndReadAsZerosAndLeaveTheFileAlone) {
    writeFile("ten.dat", "abcdefghij");
    RecordFile file;
    file.openRecords("ten.dat", 4);
    file.readRecord(1);
    EXPECT_EQ(file.buffer(), "abcd");
    // Record 3 starts at byte 8 of 10, so it holds "ij" and two zeros. Record 4 would start at
    // byte 12, wholly past the end.
    file.readRecord(3);
    EXPECT_EQ(file.buffer(), std::string("ij\0\0", 4));
    file.readRecord(4);
    EXPECT_EQ(file.buffer(), std::string(4, '\0'));
    // Record 2147483647 of length 4 starts at byte 8589934584, so its position needs more than 32
    // bits.
    for (int32_t n : {1000, 2147483647, 2147483647}) {  // the largest, twice: still in order?
        file.readRecord(n);
        EXPECT_EQ(file.buffer(), std::string(4, '\0')) << n;
    }
    file.close();
    EXPECT_EQ(readFile("ten.dat"), "abcdefghij");

    writeFile("empty.dat", "");
    file.openRecords("empty.dat", 6);
    // Filled with letters first, so the zeros checked below must come from the read and not from a
    // fresh buffer.
    file.fillBuffer("xxxxxx");
    file.readRecord(1);
    EXPECT_EQ(file.buffer(), std::string(6, '\0'));
    file.close();
    EXPECT_EQ(fs::file_size("empty.dat"), 0u);
}

TEST_F(RecordFileTest, FillBufferPadsWithBlanksOrCuts) {
    RecordFile file;
    file.openRecords("f.dat", 5);
    const struct {
        std::string text, buffer;
    } cases[] = {{"abc", "abc  "},
                 {"abcdefg", "abcde"},
                 {"", "     "},
                 {"abcde", "abcde"},
                 {std::string("\0\xfa", 2), std::string("\0\xfa   ", 5)}};
    // The last case starts with a zero byte, which counts as data: the text's size, not a
    // terminator, decides where the blanks begin.
    for (const auto& c : cases) {
        file.fillBuffer(c.text);
        EXPECT_EQ(file.buffer(), c.buffer) << c.text;
    }
}

TEST_F(RecordFileTest, WritingRecordOneOfAnEmptyFileGivesLengthL) {
    RecordFile file;
    file.openRecords("w.dat", 7);
    file.fillBuffer("hello");
    file.writeRecord(1);
    EXPECT_EQ(file.fileLength(), 7);
    file.close();
    EXPECT_EQ(readFile("w.dat"), "hello  ");
}

TEST_F(RecordFileTest, WrittenRecordIsSeenByLaterReadsAlsoFromTheReadAheadBlock) {
    writeFile("d.dat", records(1, 100, 10));
    RecordFile file;
    file.openRecords("d.dat", 10);
    // Reading in order fetches a block ahead, so record 6 is already in memory when it is written
    // below.
    for (int n = 1; n <= 5; ++n) file.readRecord(n);
    file.fillBuffer("NEW-6");
    file.writeRecord(6);
    file.readRecord(6);  // the next in order, from the block read before the write
    EXPECT_EQ(file.buffer(), "NEW-6     ");
    file.fillBuffer("NEW-3");
    file.writeRecord(3);
    // Record 7 is still next in order after 6. The write to record 3 in between must not move the
    // reading position or spoil the block.
    file.readRecord(7);
    EXPECT_EQ(file.buffer(), recordText(7, 10));
    file.readRecord(3);
    EXPECT_EQ(file.buffer(), "NEW-3     ");
    file.readRecord(4);
    EXPECT_EQ(file.buffer(), recordText(4, 10));
    file.close();
    std::string expected = records(1, 100, 10);
    // Record 3 starts at byte 20 and record 6 at byte 50. The rest of the file has to be
    // unchanged.
    expected.replace(20, 10, "NEW-3     ");
    expected.replace(50, 10, "NEW-6     ");
    EXPECT_EQ(readFile("d.dat"), expected);
}

TEST_F(RecordFileTest, RecordAppendedAfterReadingToTheEndIsReadBack) {
    writeFile("d.dat", records(1, 5, 10));
    RecordFile file;
    file.openRecords("d.dat", 10);
    for (int n = 1; n <= 5; ++n) file.readRecord(n);  // the block ends at the end of the file
    file.fillBuffer("SIXTH");
    file.writeRecord(6);
    // Record 6 was not there when the block was read. Answering from the old block would give
    // zeros instead of the new record.
    file.readRecord(6);
    EXPECT_EQ(file.buffer(), "SIXTH     ");
    EXPECT_EQ(file.fileLength(), 60);
}

TEST_F(RecordFileTest, ReadingInOrderAcrossBlocksGivesEveryRecordExactly) {
    // A length that no block size divides, so records straddle the block edges.
    const int length = 7;
    const int count = 400000;
    std::string bytes = records(1, count, length) + "xyz";  // and a partial record at the end
    writeFile("big.dat", bytes);
    RecordFile file;
    file.openRecords("big.dat", length);
    EXPECT_EQ(file.fileLength(), int64_t(bytes.size()));
    for (int n = 1; n <= count; ++n) {
        file.readRecord(n);
        if (file.buffer() != bytes.substr(std::size_t(n - 1) * length, length)) {
            ADD_FAILURE() << "record " << n << " reads " << file.buffer();
            // Stops at the first wrong record, since one slip in position could otherwise report
            // hundreds of thousands of them.
            break;
        }
    }
    // The 400000 whole records end at byte 2800000. The three bytes after them come back as one
    // record, filled up with zeros.
    file.readRecord(count + 1);
    EXPECT_EQ(file.buffer(), std::string("xyz\0\0\0\0", 7));
}

// A pass over the file in bulk, `most` records at a time at the most.
std::string readAllInBulk(RecordFile& file, int32_t count, int32_t most) {
    std::string bytes;
    for (int32_t n = 1; n <= count;) {
        // The second bound keeps the request within the whole records. A call may serve fewer than
        // asked, so the loop moves on by the number it got.
        const std::string_view got = file.readRecords(n, std::min(most, count - n + 1));
        const auto records = int32_t(got.size() / std::size_t(file.recordLength()));
        if (records < 1 || got.size() % std::size_t(file.recordLength()) != 0) {
            ADD_FAILURE() << "record " << n << ": " << got.size() << " bytes";
            // Without this, an empty answer would leave n where it is and the loop would not end.
            break;
        }
        if (records > most) ADD_FAILURE() << "record " << n << ": " << records << " records";
        // After a bulk read the handle's buffer must hold the last record served, just as if the
        // records had been read one by one.
        if (file.buffer() != got.substr(got.size() - std::size_t(file.recordLength())))
            ADD_FAILURE() << "record " << n << ": the buffer holds no last record";
        // `got` is a view and not a copy, so its bytes are taken over before the next read can
        // change what it points to.
        bytes.append(got);
        n += records;
    }
    return bytes;
}

TEST_F(RecordFileTest, ReadingInBulkGivesTheSameBytesAsRecordByRecord) {
    const struct {
        int length, count;
        int32_t most;
    } cases[] = {
        {7, 400000, 1},           // one at a time: every call serves one record
        {7, 400000, 3},           // records straddle the block edges
        {7, 400000, 2147483647},  // as many as the block holds
        {2048, 1500, 1000},      {3, 1000000, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " x " + std::to_string(c.count));
        const std::string bytes = records(1, c.count, c.length);
        writeFile("bulk.dat", bytes + "xy");  // and a partial record at the end
        RecordFile file;
        file.openRecords("bulk.dat", c.length);
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of records on a
        // failure.
        EXPECT_TRUE(readAllInBulk(file, c.count, c.most) == bytes);
        // Past the whole records: the partial one padded with zeros, then zeros only.
        std::string partial("xy");
        partial.resize(std::size_t(c.length), '\0');
        // Five records are asked for, but past the whole records one comes back at a time.
        EXPECT_EQ(file.readRecords(c.count + 1, 5), partial);
        EXPECT_EQ(file.buffer(), partial);
        EXPECT_EQ(file.readRecords(c.count + 2, 5), std::string(std::size_t(c.length), '\0'));
    }
}

TEST_F(RecordFileTest, BulkReadsSeeWritesAndChangesFromOutside) {
    writeFile("d.dat", records(1, 50, 10));
    RecordFile file;
    file.openRecords("d.dat", 10);
    EXPECT_EQ(file.readRecords(1, 3), records(1, 3, 10));
    file.fillBuffer("NEW-5");
    file.writeRecord(5);  // patched into the block read before the write
    // Record 4 follows the three just read, so this comes from the block in memory. The new record
    // 5 shows there because the write changed the block as well as the file.
    EXPECT_EQ(file.readRecords(4, 2), recordText(4, 10) + "NEW-5     ");
    const std::string_view gathered[] = {"NEW-6     ", "NEW-7     NEW-8     "};
    file.writeRecords(6, gathered);  // patched too, three records in two pieces
    EXPECT_EQ(file.readRecords(6, 4), "NEW-6     NEW-7     NEW-8     " + recordText(9, 10));
    {
        // The inner scope closes the stream, so the change is in the file before the handle reads
        // again.
        std::fstream other("d.dat", std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(10);
        other.write("OUTSIDE-2 ", 10);
    }
    EXPECT_EQ(file.readRecords(2, 1), "OUTSIDE-2 ");  // not in order: read afresh
    // Record 3 follows record 2 and would be served from memory. Dropping the block makes the next
    // read go to the file, where record 3 has just been changed.
    file.forgetReadAhead();
    {
        std::fstream other("d.dat", std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(20);
        other.write("OUTSIDE-3 ", 10);
    }
    EXPECT_EQ(file.readRecords(3, 1), "OUTSIDE-3 ");  // in order, but the block was dropped
}

// The records n to n + count - 1 of `bytes` as pieces of one to three records.
std::vector<std::string_view> piecesOf(std::string_view bytes, int length, int n, int count) {
    std::vector<std::string_view> pieces;
    for (int i = 0; i < count;) {
        // The size depends on the record number and is capped by what is left. From record 1,
        // seven records become pieces of 2, 1, 2, 1 and 1. The pieces are views, so `bytes` must
        // outlive them.
        const int size = std::min(1 + (n + i) % 3, count - i);
        pieces.push_back(bytes.substr(std::size_t(n - 1 + i) * length, std::size_t(size) * length));
        i += size;
    }
    return pieces;
}

TEST_F(RecordFileTest, WritingInBulkEqualsWritingRecordByRecord) {
    const int length = 1000;
    const int count = 3000;
    const std::string bytes = records(1, count, length);
    // Pieces of these many records, in turn; 2500 in pieces of one to three records are more
    // pieces than one system call takes.
    const std::vector<int> pieces = {1, 7, 500, 2, 2500};
    for (bool gathered : {false, true}) {
        const std::string name = gathered ? "gathered.dat" : "counted.dat";
        SCOPED_TRACE(name);
        RecordFile file;
        file.openRecords(name, length);
        int n = 1;
        for (std::size_t i = 0; n <= count; ++i) {
            // The writes cover records 1, 2-8, 9-508 and 509-510, then the 2490 that remain from
            // 511. Gathered, that last write is 1660 pieces, above the 1024 that Linux takes in
            // one call.
            const int records = std::min(pieces[i % pieces.size()], count - n + 1);
            // The mark in the buffer is checked after the write: bulk writing goes past the record
            // buffer and must leave its content alone.
            file.fillBuffer("the buffer");
            if (gathered)
                file.writeRecords(n, piecesOf(bytes, length, n, records));
            else
                file.writeRecords(n, bytes.data() + std::size_t(n - 1) * length, records);
            EXPECT_EQ(file.buffer().substr(0, 10), "the buffer") << n;
            n += records;
        }
        EXPECT_EQ(file.fileLength(), int64_t{count} * length);
        // A rewrite inside what was written, a record after a gap, and a read of both.
        const std::string r(2 * length, 'r'), g(length, 'g');
        if (gathered) {
            const std::string_view halves[] = {std::string_view(r).substr(0, length),
                                               std::string_view(r).substr(length)};
            // Rewrites records 2999 and 3000. Record 3002 then skips 3001, so a hole of one record
            // comes into being.
            file.writeRecords(2999, halves);
            const std::string_view whole[] = {g};
            file.writeRecords(3002, whole);
        } else {
            file.writeRecords(2999, r.data(), 2);
            file.writeRecords(3002, g.data(), 1);
        }
        // Record 3000 is the second half of the rewrite, so this fails if the two pieces were put
        // in the wrong place.
        file.readRecord(3000);
        EXPECT_EQ(file.buffer(), std::string(length, 'r'));
        file.close();
        std::string expected = bytes;
        expected.replace(std::size_t(2998) * length, 2 * length, r);
        // The skipped record 3001 reads as 1000 zero bytes, followed by record 3002.
        expected += std::string(length, '\0') + g;
        EXPECT_TRUE(readFile(name) == expected);
    }
}

TEST_F(RecordFileTest, BulkWritesCheckTheirHandleAndRecordNumbers) {
    RecordFile file;
    // A handle that is not open answers 52 to bulk calls.
    EXPECT_EQ(errorOf([&] { file.writeRecords(1, "abcd", 1); }), 52);
    const std::string_view one[] = {"abcd"};
    EXPECT_EQ(errorOf([&] { file.writeRecords(1, one); }), 52);
    EXPECT_EQ(errorOf([&] { file.readRecords(1, 1); }), 52);
    file.openRecords("n.dat", 2);
    const struct {
        int32_t n;
        int32_t count;
        int error;
    } cases[] = {
        {0, 1, 63},
        {-1, 1, 63},
        {2147483647, 2, 63},       // its second record would be number 2^31
        {2147483646, 0, noError},  // no record: nothing is written
        {2, -1, noError},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { file.writeRecords(c.n, "abcd", c.count); }), c.error) << c.n;
        // A negative count would turn into a huge size when converted, so it becomes an empty
        // list. Both forms of the call are thus asked to write nothing.
        const std::vector<std::string_view> pieces(std::size_t(std::max(c.count, 0)), "ab");
        EXPECT_EQ(errorOf([&] { file.writeRecords(c.n, pieces); }), c.error) << c.n;
    }
    // Neither the refused writes nor the empty ones may have lengthened the file.
    EXPECT_EQ(file.fileLength(), 0);
    EXPECT_EQ(errorOf([&] { file.readRecords(0, 1); }), 63);
}

TEST_F(RecordFileTest, ChangeByAnotherProgramShowsAtTheNextNonConsecutiveRead) {
    writeFile("d.dat", records(1, 50, 10));
    RecordFile file;
    file.openRecords("d.dat", 10);
    // Three reads in order leave a block in memory that was fetched before the outside change.
    for (int n = 1; n <= 3; ++n) file.readRecord(n);
    {
        std::fstream other("d.dat", std::ios::binary | std::ios::in | std::ios::out);
        other.seekp(10);
        other.write("OUTSIDE-2 ", 10);
        other.seekp(80);
        other.write("OUTSIDE-9 ", 10);
    }
    // Record 2 lies behind the reading position and record 9 is not the one after 2. Both are out
    // of order, so both are read from the file again instead of from the old block.
    file.readRecord(2);
    EXPECT_EQ(file.buffer(), "OUTSIDE-2 ");
    file.readRecord(9);
    EXPECT_EQ(file.buffer(), "OUTSIDE-9 ");
}

TEST_F(RecordFileTest, NameStateTellsWhetherTheNameStillLeadsToTheOpenFile) {
    using State = RecordFile::NameState;
    // `act` changes what stands at the name while the handle is open, and `state` is what the
    // handle should then answer. Writing into the file or adding a link keeps the same file, while
    // a rename puts a different one under the name.
    struct Case {
        const char* what;
        std::function<void()> act;
        State state;
    };
    const Case cases[] = {
        {"untouched", [] {}, State::same},
        {"written from outside", [] { writeFile("sub/d.dat", "other"); }, State::same},
        {"reached by a link", [] { fs::create_hard_link("sub/d.dat", "sub/e.dat"); }, State::same},
        {"replaced by a rename", [] { fs::rename("sub/n.dat", "sub/d.dat"); }, State::replaced},
        {"replaced by a directory",
         [] { fs::remove("sub/d.dat"), fs::create_directory("sub/d.dat"); }, State::replaced},
        {"removed", [] { fs::remove("sub/d.dat"); }, State::removed},
        {"its directory a file now", [] { fs::remove_all("sub"), writeFile("sub", "x"); },
         State::removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The actions remove, rename or replace these files, so each case starts from a new
        // directory.
        fs::remove_all("sub");
        fs::create_directory("sub");
        writeFile("sub/d.dat", records(1, 3, 10));
        writeFile("sub/n.dat", records(1, 3, 10));
        RecordFile file;
        file.openRecords("sub/d.dat", 10);
        // Runs after the file was opened, because the answer compares the open file with whatever
        // the name leads to now.
        c.act();
        EXPECT_EQ(file.nameState(), c.state);
        file.close();
    }
}

TEST_F(RecordFileTest, CloseAllClosesEveryFile) {
    writeFile("a.dat", records(1, 3, 4));
    RecordFile a, b, c;
    a.openRecords("a.dat", 4);
    a.fillBuffer("AAAA");
    a.writeRecord(2);
    // Without the sync at closing, the bytes must still be in the file for a later reader.
    b.setSyncAtClose(false);
    b.openRecords("b.dat", 4);
    b.fillBuffer("BBBB");
    b.writeRecord(1);
    // A second handle on a file that is already open, so closeAll has to close two handles for the
    // same name.
    c.openRecords("a.dat", 4);
    c.readRecord(1);
    RecordFile::closeAll();
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(readFile("a.dat"), recordText(1, 4) + "AAAA" + recordText(3, 4));
    EXPECT_EQ(readFile("b.dat"), "BBBB");
    a.close();  // closing a closed file does nothing
    RecordFile::closeAll();
    a.openRecords("a.dat", 4);  // a handle opens again after being closed
    a.readRecord(2);
    EXPECT_EQ(a.buffer(), "AAAA");
}

TEST_F(RecordFileTest, DestroyedHandleIsClosedAndForgotten) {
    {
        RecordFile scoped;
        scoped.openRecords("s.dat", 3);
        scoped.fillBuffer("xyz");
        scoped.writeRecord(1);
    }
    // Nothing but the handle's destructor has closed the file by now, and the written record is
    // there.
    EXPECT_EQ(readFile("s.dat"), "xyz");
    // No longer counted as open: emptying it is allowed and closeAll does not touch it.
    EXPECT_EQ(errorOf([] { emptyFile("s.dat"); }), noError);
    RecordFile::closeAll();
    EXPECT_EQ(fs::file_size("s.dat"), 0u);
}

TEST_F(RecordFileTest, OpeningRefusesBadNamesPathsAndLengths) {
    writeFile("plain", "x");
    fs::create_directory("adir");
    // The names of 5000 and 300 characters exceed what Linux allows for a path and for one
    // component. The name with a zero byte would reach the system cut to "a", so it has to be
    // refused beforehand.
    const struct {
        std::string name;
        int length;
        int error;
    } cases[] = {
        {"", 128, 52},
        {"a*b.dat", 128, 64},
        {"a?b.dat", 128, 64},
        {std::string("a\0b", 3), 128, 64},
        {std::string(5000, 'x'), 128, 64},
        {std::string(300, 'x'), 128, 64},  // one component longer than the system allows
        {"nodir/x.dat", 128, 76},
        {"plain/x.dat", 128, 76},
        {"adir", 128, 75},
        {"ok.dat", 0, 5},
        {"ok.dat", -1, 5},
        {"ok.dat", 32768, 5},
    };
    for (const auto& c : cases) {
        RecordFile file;
        EXPECT_EQ(errorOf([&] { file.openRecords(c.name, c.length); }), c.error) << c.name;
        EXPECT_FALSE(file.isOpen()) << c.name;
    }
    // A refused opening leaves nothing behind: no directory is made on the way, and a bad length
    // is noticed before the file is created.
    EXPECT_FALSE(fs::exists("nodir"));
    EXPECT_FALSE(fs::exists("ok.dat"));
    // The smallest and largest lengths accepted, each one step inside the refused values 0 and
    // 32768. This comes after the check above because it creates ok.dat.
    for (int length : {1, 32767}) {
        RecordFile file;
        EXPECT_EQ(errorOf([&] { file.openRecords("ok.dat", length); }), noError) << length;
        EXPECT_EQ(int(file.buffer().size()), length);
    }
}

TEST_F(RecordFileTest, OpenHandleClosedHandleAndRecordNumbersAreChecked) {
    RecordFile file;
    EXPECT_EQ(errorOf([&] { file.readRecord(1); }), 52);
    EXPECT_EQ(errorOf([&] { file.writeRecord(1); }), 52);
    EXPECT_EQ(errorOf([&] { file.fileLength(); }), 52);
    file.openRecords("d.dat", 4);
    // Opening a handle a second time is error 55 and leaves the first file open under its name.
    EXPECT_EQ(errorOf([&] { file.openRecords("other.dat", 4); }), 55);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.name(), "d.dat");
    // The last value is the smallest int32_t. It is written as a difference because 2147483648
    // does not fit an int before the minus sign applies.
    for (int32_t n : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(errorOf([&] { file.readRecord(n); }), 63) << n;
        EXPECT_EQ(errorOf([&] { file.writeRecord(n); }), 63) << n;
    }
    EXPECT_EQ(file.fileLength(), 0);
}

TEST_F(RecordFileTest, ReadOnlyFileIsReadAndAWriteIsError75WithTheFileClosed) {
    writeFile("ro.dat", "abcdwxyz");
    if (!makeReadOnly("ro.dat")) GTEST_SKIP() << "no way to make a file read-only here";
    RecordFile file;
    // The opening succeeds although the file cannot be opened for writing. The refusal comes at
    // the first write, which also closes the handle.
    file.openRecords("ro.dat", 4);
    file.readRecord(2);
    EXPECT_EQ(file.buffer(), "wxyz");
    file.fillBuffer("QQQQ");
    EXPECT_EQ(errorOf([&] { file.writeRecord(1); }), 75);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readFile("ro.dat"), "abcdwxyz");
    // The handle is closed by now, so this 75 comes from the file being read-only and not from its
    // being open, which would be 55.
    EXPECT_EQ(errorOf([] { emptyFile("ro.dat"); }), 75);
    EXPECT_EQ(readFile("ro.dat"), "abcdwxyz");
}

TEST_F(RecordFileTest, RunningProgramFileIsALockError) {
    const std::string why = test::whyRunningProgramIsNotLocked();
    if (!why.empty()) GTEST_SKIP() << why;
    RecordFile file;
    // The path leads to the test program that is running. Linux refuses to open such a file for
    // writing, and this is reported as 70 instead of falling back to reading.
    EXPECT_EQ(errorOf([&] { file.openRecords("/proc/self/exe"); }), 70);
}

TEST_F(RecordFileTest, EmptyFileRefusesTheOpenFileUnderEveryName) {
    fs::create_directory("sub");
    writeFile("data.dat", records(1, 4, 5));
    fs::create_symlink("data.dat", "link.dat");
    fs::create_hard_link("data.dat", "sub/hard.dat");
    RecordFile file;
    file.openRecords("data.dat", 5);
    // Lets one of the names leave the directory and come back into it by its own name.
    const std::string dirName = fs::path(dir.path).filename().string();
    const std::vector<std::string> names = {"data.dat",
                                            "./data.dat",
                                            "sub/../data.dat",
                                            "../" + dirName + "/data.dat",
                                            dir.path + "/data.dat",
                                            "link.dat",
                                            "sub/hard.dat"};
    // The names differ in text but lead to one file, two of them by a link, so the refusal must
    // compare files and not names.
    for (const std::string& name : names) {
        EXPECT_EQ(errorOf([&] { emptyFile(name); }), 55) << name;
    }
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(readFile("data.dat"), records(1, 4, 5));
    file.close();
    // Once the handle is closed, emptying through the hard link is allowed and shows under the
    // other name, because both are the same file.
    emptyFile("sub/hard.dat");
    EXPECT_EQ(fs::file_size("data.dat"), 0u);
}

TEST_F(RecordFileTest, EmptyFileCutsOrCreatesAndMapsErrors) {
    writeFile("k.dat", std::string(1000, 'k'));
    emptyFile("k.dat");
    EXPECT_EQ(fs::file_size("k.dat"), 0u);
    emptyFile("fresh.dat");
    ASSERT_TRUE(fs::exists("fresh.dat"));
    EXPECT_EQ(fs::file_size("fresh.dat"), 0u);
    writeFile("plain", "x");
    fs::create_directory("adir");
    const struct {
        std::string name;
        int error;
    } cases[] = {{"", 52},
                 {std::string("a\0b", 3), 64},
                 {std::string(300, 'e'), 64},
                 {"nodir/x.dat", 76},
                 {"plain/x.dat", 76},
                 {"adir", 75}};
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { emptyFile(c.name); }), c.error) << c.name;
    // "plain" was used above as if it were a directory. That attempt must not have touched its
    // content.
    EXPECT_EQ(readFile("plain"), "x");
}

TEST_F(RecordFileTest, TooManyOpenFilesIs67ForEmptyFileOnly) {
    // In a child: the limit and the exhausted descriptors stay there.
    auto exhausted = [](const std::function<void()>& action) {
        // Sets the soft and the hard limit to 32, so the loop below runs out of descriptors well
        // before its bound of 64. The descriptors are left open on purpose, so that none is free
        // for the action.
        const rlimit limit{32, 32};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 200;
        for (int i = 0; i < 64 && ::open("/dev/null", O_RDONLY) >= 0; ++i) {
        }
        return errorOf(action);
    };
    EXPECT_EQ(statusInChild([&] { return exhausted([] { emptyFile("e.dat"); }); }), 67);
    // The same shortage gives 75 when a record file is opened, where emptying a file gives 67.
    EXPECT_EQ(statusInChild([&] {
                  return exhausted([] {
                      RecordFile file;
                      file.openRecords("r.dat");
                  });
              }),
              75);
}

TEST_F(RecordFileTest, DeleteFilesMatchesWildcardsInTheLastComponent) {
    fs::create_directory("sub");
    // A directory that fits the first pattern. It must survive, as must the symbolic link a8.dat
    // made below, which fits as well.
    fs::create_directory("a9.dat");
    for (const char* name : {"a1.dat", "a2.dat", "a12.dat", "b1.dat", ".a3.dat", "notes.txt",
                             "[x].dat", "sub/a1.dat", "\xc3\xa9.dat"})
        writeFile(name, "x");
    fs::create_symlink("notes.txt", "a8.dat");
    // The steps run in order on the same files. The bracket pattern shows that brackets stand for
    // themselves, and a12.dat must have outlived the one-character wildcard, or its own step would
    // find no match.
    const struct {
        const char* pattern;
        std::vector<const char*> gone;
    } steps[] = {
        {"a?.dat", {"a1.dat", "a2.dat"}},
        {"*.txt", {"notes.txt"}},
        {"sub/*", {"sub/a1.dat"}},
        {"[x].dat", {"[x].dat"}},
        {"a12.dat", {"a12.dat"}},
        {"?.dat", {"\xc3\xa9.dat"}},  // ? is one character, here two bytes of UTF-8
    };
    for (const auto& step : steps) {
        EXPECT_EQ(errorOf([&] { deleteFiles(step.pattern); }), noError) << step.pattern;
        for (const char* name : step.gone) EXPECT_FALSE(fs::exists(name)) << step.pattern;
    }
    for (const char* kept : {"b1.dat", ".a3.dat", "a9.dat", "sub"}) EXPECT_TRUE(fs::exists(kept));
    // Asks for the link itself: its target notes.txt was deleted above, so fs::exists, which
    // follows links, would say false.
    EXPECT_TRUE(fs::is_symlink("a8.dat"));
}

TEST_F(RecordFileTest, DeleteFilesRefusesOpenFilesAndReportsNoMatch) {
    fs::create_directory("adir");
    writeFile("b1.dat", "1");
    writeFile("b2.dat", "2");
    // Another name for b1.dat, so deleting it while b1.dat is open must be refused although the
    // names have nothing in common.
    fs::create_hard_link("b1.dat", "adir/hard.dat");
    RecordFile file;
    file.openRecords("b1.dat", 1);
    // A directory does not count as a match, so "adir" is 53. In "b1.dat/x" a file stands where a
    // directory is needed, which is 76 just like a missing directory.
    const struct {
        const char* pattern;
        int error;
    } cases[] = {{"b*.dat", 55},      {"adir/hard.dat", 55}, {"*.none", 53},
                 {"none.dat", 53},    {"adir", 53},          {"nodir/*.dat", 76},
                 {"nodir/x.dat", 76}, {"b1.dat/x", 76},      {"", 52}};
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { deleteFiles(c.pattern); }), c.error) << c.pattern;
    EXPECT_TRUE(fs::exists("b1.dat"));
    EXPECT_TRUE(fs::exists("b2.dat"));  // an open match stops the whole delete
    file.close();
    // The same two files go without complaint once the handle is closed, so the open handle alone
    // was the obstacle.
    deleteFiles("b?.dat");
    EXPECT_FALSE(fs::exists("b1.dat"));
    EXPECT_FALSE(fs::exists("b2.dat"));
}

// Writes records 1 to `count` of the given length under a file-size limit, in a child, `piece`
// records at a time (1: by writeRecord); answers the error number, 200 when the limit cannot
// be set and 201 when the file stayed open.
struct LimitedWrite {
    // With 100 records at 7 each, the last write starts at record 99 and has two records left.
    int length;
    int count = 100;
    int piece = 1;
};

// `gathered` picks the form that takes pieces, whatever the piece size. Otherwise a size of 1 goes
// through the record buffer and a larger one through the counted form.
int writeUnderSizeLimit(const std::string& name, LimitedWrite w, bool gathered, rlim_t limitBytes) {
    return statusInChild([&] {
        // Ignored so that a write over the limit fails with an error; by default the signal would
        // end the child, and the answer would be -1.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 200;
        RecordFile file;
        const int error = errorOf([&] {
            file.openRecords(name, w.length);
            for (int n = 1; n <= w.count; n += w.piece) {
                const int last = std::min(n + w.piece - 1, w.count);
                const std::string bytes = records(n, last, w.length);
                if (gathered) {
                    // `bytes` starts with record n, so within it the pieces are counted from
                    // record 1.
                    file.writeRecords(n, piecesOf(bytes, w.length, 1, last - n + 1));
                } else if (w.piece == 1) {
                    file.fillBuffer(bytes);
                    file.writeRecord(n);
                } else {
                    file.writeRecords(n, bytes.data(), last - n + 1);
                }
            }
            // Inside errorOf, so an error raised by closing is answered as well.
            file.close();
        });
        // An open handle hides the error behind 201, so the 61 expected by the callers also proves
        // that the file was closed.
        return file.isOpen() ? 201 : error;
    });
}

TEST_F(RecordFileTest, FullDiskIsError61WithTheFileClosedHoldingWholeRecords) {
    // Asks about the largest limit used below and skips the test where such limits do not work.
    const std::string why = support::whyNoFileSizeLimit(1280 * 2048 + 1000);
    if (!why.empty()) GTEST_SKIP() << why;
    const struct {
        const char* name;
        LimitedWrite write;
        rlim_t limit;
        int whole;  // records the file keeps
    } cases[] = {
        // 1000 bytes: 15 whole records of 64 and 40 bytes of the 16th.
        {"one by one", {64}, 1000, 15},
        {"seven at a time", {64, 100, 7}, 1000, 15},
        // 6 MB, of which the limit cuts a later write; 3000 records in pieces of one to three
        // are more pieces than one system call takes.
        {"one by one, 6 MB", {2048, 3000, 1}, 1280 * 2048 + 1000, 1280},
        {"in bulk", {2048, 3000, 300}, 1280 * 2048 + 1000, 1280},
        {"all at once", {2048, 3000, 3000}, 1280 * 2048 + 1000, 1280},
    };
    for (const auto& c : cases) {
        for (bool gathered : {false, true}) {
            // Each case and form has its own file name, so no run starts with records left by
            // another.
            const std::string name = std::string(c.name) + (gathered ? ", gathered" : ", counted");
            EXPECT_EQ(writeUnderSizeLimit(name, c.write, gathered, c.limit), 61) << name;
            // Part of a record may have arrived before the limit struck. The file must end at the
            // last whole record: 15 * 64 = 960 bytes under a limit of 1000, with the other 40 cut
            // off again.
            EXPECT_TRUE(readFile(name) == records(1, c.whole, c.write.length)) << name;
        }
    }
    // A failing write never cuts away bytes the file held before it.
    writeFile("partial.dat", std::string(50, 'p'));
    // The record of 100 bytes starts at byte 0 and can reach byte 70. The file goes back to the 50
    // bytes it had, not to zero whole records.
    EXPECT_EQ(writeUnderSizeLimit("partial.dat", {100}, false, 70), 61);
    EXPECT_EQ(fs::file_size("partial.dat"), 50u);
}

TEST_F(RecordFileTest, PositionsBeyondFourGiBAreExact) {
    const int length = 2000;
    const int32_t last = 3000000;                          // starts near 6 GB
    // The division gives 2147483, so this is record 2147484. It starts at byte 4294966000 and ends
    // at 4294967999, on either side of 4294967296.
    const int32_t straddling = 4294967296LL / length + 1;  // crosses byte 2^32
    RecordFile file;
    file.openRecords("huge.dat", length);
    // The two records are written far apart with nothing in between, so the space before and
    // between them is a hole that reads as zeros.
    for (int32_t n : {straddling, last}) {
        file.fillBuffer(recordText(n, length));
        file.writeRecord(n);
    }
    EXPECT_EQ(file.fileLength(), int64_t{last} * length);
    file.close();
    EXPECT_EQ(fs::file_size("huge.dat"), uint64_t{last} * length);

    // Read back independently at the absolute positions, then through the records.
    const int fd = ::open("huge.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int32_t n : {straddling, last}) {
        std::string bytes(length, '\0');
        // Widened before the multiplication: 2999999 * 2000 is far more than an int holds.
        EXPECT_EQ(::pread(fd, bytes.data(), length, off_t(int64_t{n - 1} * length)), length);
        EXPECT_EQ(bytes, recordText(n, length)) << n;
    }
    ::close(fd);
    file.openRecords("huge.dat", length);
    EXPECT_EQ(file.fileLength(), int64_t{last} * length);
    // Mixes steps to the next record with a jump from the first pair to the last three. The
    // neighbours inside the hole and the record past the end must be zeros, so a position that was
    // cut to 32 bits would show.
    const std::pair<int32_t, std::string> reads[] = {
        {straddling, recordText(straddling, length)}, {straddling + 1, std::string(length, '\0')},
        {last - 1, std::string(length, '\0')},        {last, recordText(last, length)},
        {last + 1, std::string(length, '\0')},
    };
    for (const auto& [n, bytes] : reads) {
        file.readRecord(n);
        EXPECT_EQ(file.buffer(), bytes) << n;
    }
}

}  // namespace
}  // namespace recpad
