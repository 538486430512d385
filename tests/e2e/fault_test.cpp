// Faults made for real around the built program in a pseudo-terminal: a full disk during the
// transfer, a data file that cannot be written, a data file changed by another program, end
// signals and a hang-up while editing, and a kill in the middle of a transfer. Each test checks
// the bytes of the files afterwards and, where the program can still do it, the terminal.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "long_transfer.h"
#include "pty_session.h"
#include "tests/support/machine.h"

namespace recpad::e2e {
namespace {

namespace fs = std::filesystem;

// The files under `directory` that the process holds open, as /proc shows them.
std::vector<std::string> openFilesUnder(pid_t pid, const std::string& directory) {
    std::vector<std::string> open;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(directory, 0) == 0) open.push_back(target);
    }
    return open;
}

// The access mode (O_RDONLY, O_WRONLY, O_RDWR) of the process's descriptor for `file`.
std::optional<int> accessModeOf(pid_t pid, const std::string& file) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fds, error)) {
        if (fs::read_symlink(entry.path(), error).string() != file) continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" +
                           entry.path().filename().string());
        for (std::string word; info >> word;) {
            if (word != "flags:") continue;
            std::string octal;
            info >> octal;
            return int(std::stol(octal, nullptr, 8) & O_ACCMODE);
        }
    }
    return std::nullopt;
}

// The error report, then the closing dialogue with every file under `directory` already closed;
// a key ends the program and the terminal is as it was.
void expectErrorEnd(PtySession& s, int number, const std::string& directory) {
    char report[64];
    std::snprintf(report, sizeof report, "Error %02d occurred in module RECPAD   at address ",
                  number);
    EXPECT_TRUE(shows(s, report));
    ASSERT_TRUE(shows(s, closingText));
    ASSERT_TRUE(s.waitUntilReading());
    EXPECT_EQ(openFilesUnder(s.pid(), directory), std::vector<std::string>{});
    s.sendKeys("x");
    EXPECT_TRUE(endedWithStatus(s.waitForExit(), number));
    EXPECT_TRUE(s.terminalRestored());
}

// The program with its files limited to `bytes`; the limit arrives as a signal unless the
// program itself ignores SIGXFSZ, so the default action is put back for it to change.
Launch withFileSizeLimit(Launch launch, rlim_t bytes) {
    launch.beforeExec = [bytes] {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{bytes, bytes};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    return launch;
}

// Whether the user can reach every one of `paths` (the search rights on each directory above
// them), tried in a child that takes the user's identity: empty, or which path it cannot reach.
std::string whyUnreachable(uid_t uid, gid_t gid, const std::vector<std::string>& paths) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        char failed = 0;
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) failed = 1;
        for (std::size_t i = 0; failed == 0 && i < paths.size(); ++i)
            if (access(paths[i].c_str(), F_OK) != 0) failed = char(2 + i);
        ssize_t ignored = write(pipeEnds[1], &failed, 1);
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    char failed = 1;
    ssize_t got = child > 0 ? read(pipeEnds[0], &failed, 1) : -1;
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    if (got != 1 || failed == 1) return "cannot take the identity of the user nobody";
    if (failed == 0) return {};
    return "the user nobody cannot reach " + paths[std::size_t(failed - 2)] +
           " (the temporary folder, TMPDIR, lies in a directory closed to other users)";
}

class FaultTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path.empty());
        const std::string noProc = support::whyNoProcFile("/proc/self/fdinfo/0");
        if (!noProc.empty()) GTEST_SKIP() << noProc << ": the open files are not seen";
        // As /proc names the files the program holds open.
        dir.path = fs::canonical(dir.path).string();
        fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    }
    // The mounts go before the directory does.
    void TearDown() override {
        for (auto at = mounts.rbegin(); at != mounts.rend(); ++at) umount2(at->c_str(), MNT_DETACH);
    }

    // A tmpfs of `options` at `name` in the test's directory, in a mount namespace of this
    // test process alone, so nothing is left mounted if the test dies. Empty, or why not.
    std::string mountTmpfs(const std::string& name, const std::string& options) {
        if (geteuid() != 0) return "mounting a file system for the test needs root";
        static const std::string isolated = [] {
            if (unshare(CLONE_NEWNS) != 0)
                return std::string("no mount namespace: ") + std::strerror(errno);
            if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("mounts cannot be made private: ") + std::strerror(errno);
            return std::string();
        }();
        if (!isolated.empty()) return isolated;
        fs::create_directory(dir.file(name));
        if (mount("tmpfs", dir.file(name).c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                  options.c_str()) != 0)
            return "cannot mount a tmpfs: " + std::string(std::strerror(errno));
        mounts.push_back(dir.file(name));
        return {};
    }
    std::string remountReadOnly(const std::string& name) {
        if (mount(nullptr, dir.file(name).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return "cannot remount read-only: " + std::string(std::strerror(errno));
        return {};
    }

    // DATA.DAT of 60 records on a file system mounted read-only at ro/. Empty, or why not.
    std::string readOnlyFileSystemData() {
        const std::string why = mountTmpfs("ro", "size=1m");
        if (!why.empty()) return why;
        dir.write("ro/DATA.DAT", records(1, 60, 10));
        return remountReadOnly("ro");
    }

    std::string asNobody(Launch& launch);
    std::string writeProtectedData(Launch& launch);
    void expectReadOnlyEnd(const Launch& how, const std::string& name);
    void expectReadOnlySession(const Launch& how, const std::string& name);
    void expectFullDiskEnd(const Launch& how, const std::string& target, int64_t room);

    TestDirectory dir;
    TestDirectory binaryDir;  // a copy of the program that the user nobody can run
    std::vector<std::string> mounts;
};

// Makes `launch` run the program as the user nobody, for whom file modes count: a copy of it,
// since the build folder may lie in a directory that other users cannot enter (root's home, a
// folder made with mkdir -m 700). Empty, or why it cannot be done here.
std::string FaultTest::asNobody(Launch& launch) {
    const passwd* user = getpwnam("nobody");
    if (user == nullptr) return "no user named nobody on this system";
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    const std::string copy = binaryDir.file("recpad");
    std::error_code error;
    fs::copy_file(RECPAD_BINARY, copy, error);
    if (error) return "cannot copy the program for nobody: " + error.message();
    fs::permissions(binaryDir.path, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // The test's directory must be open to nobody as well, and the temporary folder above both.
    const std::string reach = whyUnreachable(uid, gid, {copy, dir.path});
    if (!reach.empty()) return reach;
    launch.argv = {copy};
    launch.beforeExec = [uid, gid] {
        return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
    };
    return {};
}

// DATA.DAT of 60 records that no one may write, and `launch` one for whom that counts: root
// ignores file modes, so as root the program runs as nobody. Empty, or why it cannot be.
std::string FaultTest::writeProtectedData(Launch& launch) {
    dir.write("DATA.DAT", records(1, 60, 10));
    fs::permissions(dir.file("DATA.DAT"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return geteuid() == 0 ? asNobody(launch) : std::string();
}

// --- A full disk while the transfer writes its target -----------------------------------------

// Records of 7 bytes: no block or page size is a multiple of it, so the disk fills mid-record.
constexpr int fullDiskLength = 7;
constexpr int fullDiskRecords = 300000;  // 2.1 MB, of which the target gets about 1.5

// The transfer of DATA.DAT to `target`, where `room` bytes fit: error 61 with the report and
// the closing dialogue, the target holding as many whole records as fitted, the data unchanged.
void FaultTest::expectFullDiskEnd(const Launch& how, const std::string& target, int64_t room) {
    const std::string data = records(1, fullDiskRecords, fullDiskLength);
    dir.write("DATA.DAT", data);
    WriteWatch dataWrites(dir.file("DATA.DAT"));
    PtySession s(how);
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(fullDiskLength)));
    s.sendKeys(key::ctrlK + "T");
    ASSERT_TRUE(s.waitForText(22, "Transfer to file name: "));
    s.sendKeys(target + "\r");
    expectErrorEnd(s, 61, dir.path);
    const std::string copied = dir.read(target);
    EXPECT_EQ(copied.size() % fullDiskLength, 0u) << copied.size() << " bytes";
    EXPECT_GT(int64_t(copied.size()), room - 4096 - fullDiskLength) << "less than fitted";
    EXPECT_LE(int64_t(copied.size()), room);
    EXPECT_TRUE(copied == data.substr(0, copied.size())) << "the target is not the first records";
    EXPECT_TRUE(dir.read("DATA.DAT") == data) << "the data file changed";
    EXPECT_FALSE(dataWrites.written());
}

TEST_F(FaultTest, FileSizeLimitDuringTheTransferIsError61WithWholeRecordsInTheTarget) {
    const rlim_t room = 1500000;
    const std::string why = support::whyNoFileSizeLimit(room);
    if (!why.empty()) GTEST_SKIP() << why;
    expectFullDiskEnd(withFileSizeLimit(dir.launch(), room), "OUT.DAT", int64_t(room));
}

TEST_F(FaultTest, FullFileSystemDuringTheTransferIsError61WithWholeRecordsInTheTarget) {
    const std::string why = mountTmpfs("full", "size=1536k");
    if (!why.empty()) GTEST_SKIP() << why;
    struct statvfs space {};
    ASSERT_EQ(statvfs(dir.file("full").c_str(), &space), 0);
    expectFullDiskEnd(dir.launch(), "full/OUT.DAT",
                      int64_t(space.f_bavail) * int64_t(space.f_frsize));
}

// --- A data file that can be read but not written ---------------------------------------------

// DATA.DAT at `name` opens read-only; an edit moved off the page is error 75 with the file
// closed, and neither the file nor its directory changes.
void FaultTest::expectReadOnlyEnd(const Launch& how, const std::string& name) {
    const std::string data = dir.read(name);
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    PtySession s(how);
    ASSERT_TRUE(openInEditor(s, name, "10"));
    EXPECT_EQ(accessModeOf(s.pid(), dir.file(name)), std::optional<int>(O_RDONLY));
    s.sendKeys("X");
    ASSERT_TRUE(s.waitForText(1, "X1:"));
    s.sendKeys(key::pgDn);
    expectErrorEnd(s, 75, dir.path);
    EXPECT_TRUE(dir.read(name) == data) << "the file changed";
    EXPECT_EQ(listing(), before);
}

TEST_F(FaultTest, ReadOnlyFileSystemOpensReadOnlyAndTheFirstWriteIsError75) {
    const std::string why = readOnlyFileSystemData();
    if (!why.empty()) GTEST_SKIP() << why;
    expectReadOnlyEnd(dir.launch(), "ro/DATA.DAT");
}

TEST_F(FaultTest, FileWithoutWritePermissionOpensReadOnlyAndTheFirstWriteIsError75) {
    Launch how = dir.launch();
    const std::string why = writeProtectedData(how);
    if (!why.empty()) GTEST_SKIP() << why;
    expectReadOnlyEnd(how, "DATA.DAT");
}

// --change opens the data file for writing before it reads a record: a file it cannot write
// is error 75, reported as every refusal is, with nothing changed; --dry-run only reads it.
void expectChangeRefused(Launch how, const TestDirectory& dir, const std::string& name) {
    const std::string data = dir.read(name);
    how.argv.insert(how.argv.end(), {"--change", "R1:=XX:", name, "10"});
    PtySession refused(how);
    EXPECT_TRUE(endedWithStatus(refused.waitForExit(), 75));
    EXPECT_NE(refused.rawOutput().find("Error 75 occurred in module RECPAD   at address "),
              std::string::npos)
        << refused.rawOutput();
    EXPECT_TRUE(dir.read(name) == data) << "the file changed";
    how.argv.insert(how.argv.end() - 4, "--dry-run");
    PtySession counted(how);
    EXPECT_TRUE(endedNormally(counted.waitForExit()));
    EXPECT_TRUE(counted.waitForText(1, "1 changes in 1 records (dry run: nothing written)"));
}

TEST_F(FaultTest, ChangeOfAFileOnAReadOnlyFileSystemIsError75) {
    const std::string why = readOnlyFileSystemData();
    if (!why.empty()) GTEST_SKIP() << why;
    expectChangeRefused(dir.launch(), dir, "ro/DATA.DAT");
}

TEST_F(FaultTest, ChangeOfAFileWithoutWritePermissionIsError75) {
    Launch how = dir.launch();
    const std::string why = writeProtectedData(how);
    if (!why.empty()) GTEST_SKIP() << why;
    expectChangeRefused(how, dir, "DATA.DAT");
}

// With -R the same file is only read: an edit is refused, a page move writes nothing, and
// Ctrl-K D ends normally with the file, its time and its directory as they were.
Launch readOnlyOf(Launch launch, const std::string& name) {
    launch.argv.insert(launch.argv.end(), {"-R", name, "10"});
    return launch;
}

void FaultTest::expectReadOnlySession(const Launch& how, const std::string& name) {
    const std::string data = dir.read(name);
    struct stat before {};
    ASSERT_EQ(stat(dir.file(name).c_str(), &before), 0);
    PtySession s(how);
    ASSERT_TRUE(s.waitForText(22, "File: " + name + " (read only)"));
    EXPECT_EQ(accessModeOf(s.pid(), dir.file(name)), std::optional<int>(O_RDONLY));
    s.sendKeys("X");
    EXPECT_TRUE(s.waitForText(22, "READ ONLY"));
    s.sendKeys(key::pgDn);
    EXPECT_TRUE(s.waitForText(1, "R21:"));
    s.sendKeys(key::ctrlK + "D");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    struct stat after {};
    ASSERT_EQ(stat(dir.file(name).c_str(), &after), 0);
    EXPECT_TRUE(dir.read(name) == data) << "the file changed";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(FaultTest, ReadOnlySessionOnAReadOnlyFileSystemEndsNormally) {
    const std::string why = readOnlyFileSystemData();
    if (!why.empty()) GTEST_SKIP() << why;
    expectReadOnlySession(readOnlyOf(dir.launch(), "ro/DATA.DAT"), "ro/DATA.DAT");
}

TEST_F(FaultTest, ReadOnlySessionOnAFileWithoutWritePermissionEndsNormally) {
    Launch how = dir.launch();
    const std::string why = writeProtectedData(how);
    if (!why.empty()) GTEST_SKIP() << why;
    expectReadOnlySession(readOnlyOf(how, "DATA.DAT"), "DATA.DAT");
}

// --- The data file changed by another program while it is edited ------------------------------

// Rows 1 to 20 of the window are these texts (trailing blanks and zero bytes, drawn blank, cut).
testing::AssertionResult waitForWindow(PtySession& s, const std::vector<std::string>& rows) {
    auto shows = [&] {
        for (int row = 1; row <= 20; ++row)
            if (s.rowText(row) != rows[std::size_t(row - 1)]) return false;
        return true;
    };
    std::string what = "the window from \"" + rows.front() + "\" to \"" + rows.back() + "\"";
    return s.waitFor(shows, what);
}

std::vector<std::string> windowOf(int first, int last, int length) {
    std::vector<std::string> rows;
    for (int n = first; n <= last; ++n) rows.push_back(recordText(n, length));
    rows.resize(20);  // past the new end: zero bytes, drawn blank
    return rows;
}

void cutFile(const std::string& file, off_t length) {
    ASSERT_EQ(truncate(file.c_str(), length), 0) << std::strerror(errno);
}

// 60 records of 10 bytes; while page 1 is shown another program changes the file, then the
// user moves on, goes down nine records, overtypes one there and finishes with Ctrl-K D. Reads past
// the file's new end give zero bytes; the write puts the record at its place.
TEST_F(FaultTest, DataFileChangedByAnotherProgramReadsZerosPastItsEndAndWritesInPlace) {
    const std::string data = records(1, 60, 10);
    const std::string zeros(300, '\0');
    const std::string extra = records(61, 65, 10);
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
        std::string move;
        std::vector<std::string> window;  // after the move
        std::string file;                 // after Ctrl-K D
    } cases[] = {
        {"cut to 25 records", [](const std::string& f) { cutFile(f, 250); }, key::pgDn,
         windowOf(21, 25, 10),
         data.substr(0, 250) + zeros.substr(0, 40) + "X" + zeros.substr(0, 9)},
        {"cut to 20 records, moved on by lines", [](const std::string& f) { cutFile(f, 200); },
         [] {
             std::string downs;
             for (int i = 0; i < 20; ++i) downs += key::down;  // the last one shifts the page
             return downs;
         }(),
         windowOf(2, 20, 10), data.substr(0, 200) + zeros.substr(0, 90) + "X" + zeros.substr(0, 9)},
        {"cut inside record 23", [](const std::string& f) { cutFile(f, 224); }, key::pgDn,
         [] {
             std::vector<std::string> rows = windowOf(21, 22, 10);
             rows[2] = recordText(23, 10).substr(0, 4);
             return rows;
         }(),
         data.substr(0, 224) + zeros.substr(0, 66) + "X" + zeros.substr(0, 9)},
        {"emptied", [](const std::string& f) { cutFile(f, 0); }, key::pgDn,
         std::vector<std::string>(20), zeros.substr(0, 290) + "X" + zeros.substr(0, 9)},
        {"extended by 5 records",
         [&](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::app) << extra; },
         key::ctrlPgDn, windowOf(41, 60, 10), data.substr(0, 490) + "X" + data.substr(491) + extra},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("DATA.DAT", data);
        PtySession s(dir.launch());
        ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
        ASSERT_TRUE(waitForWindow(s, windowOf(1, 20, 10)));
        c.change(dir.file("DATA.DAT"));
        s.sendKeys(c.move);
        EXPECT_TRUE(waitForWindow(s, c.window));
        std::string down;
        for (int i = 0; i < 9; ++i) down += key::down;
        s.sendKeys(down + "X" + key::ctrlK + "D");
        EXPECT_TRUE(endedNormally(s.waitForExit()));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_TRUE(dir.read("DATA.DAT") == c.file) << "the file holds\n" << dir.read("DATA.DAT");
    }
}

// Removed while open, the file lives on for the program, but no name leads to it: what it
// reads there it shows, a write there is refused, and the transfer copies it, edits and all.
// No file of that name is made again behind the user's back.
TEST_F(FaultTest, DataFileRemovedByAnotherProgramIsNeverWrittenAndTheTransferRescuesIt) {
    std::string data = records(1, 60, 10);
    dir.write("DATA.DAT", data);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    ASSERT_TRUE(waitForWindow(s, windowOf(1, 20, 10)));
    ASSERT_TRUE(fs::remove(dir.file("DATA.DAT")));
    s.sendKeys(key::pgDn);  // nothing to write: the window moves
    EXPECT_TRUE(waitForWindow(s, windowOf(21, 40, 10)));
    const int bells = s.bells();
    s.sendKeys("X" + key::pgUp);
    EXPECT_TRUE(s.waitFor([&] { return s.rowText(22).find("FILE REMOVED") == 49; },
                          "FILE REMOVED in the message field"));
    EXPECT_EQ(s.bells(), bells + 1);
    EXPECT_EQ(s.rowText(1), "X" + recordText(21, 10).substr(1));
    const std::vector<std::string> open = openFilesUnder(s.pid(), dir.path);
    ASSERT_EQ(open, std::vector<std::string>{dir.file("DATA.DAT") + " (deleted)"});
    std::string held;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(s.pid()) + "/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error).string() != open.front()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        held.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_TRUE(held == data) << "the open file holds\n" << held;
    s.sendKeys(key::ctrlK + "D");  // refused too: the program goes on
    EXPECT_TRUE(s.waitFor([&] { return s.bells() == bells + 2; }, "Ctrl-K D refused"));
    s.sendKeys(key::ctrlK + "T" + "RESCUE.DAT\r");
    EXPECT_TRUE(shows(s, "60 records transferred."));
    s.sendKeys("x" + key::ctrlK + "Q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_TRUE(s.terminalRestored());
    data[200] = 'X';
    EXPECT_TRUE(dir.read("RESCUE.DAT") == data) << "the rescue holds\n" << dir.read("RESCUE.DAT");
    EXPECT_FALSE(fs::exists(dir.file("DATA.DAT")));
}

// --- End signals and a hang-up while editing --------------------------------------------------

// 60 records of 10 bytes. The user overtypes record 1 with A and moves a page on, which writes
// it; then overtypes record 21 with B, which only the page holds. Then, in each situation, the
// program is ended from outside: it ends at once, with no closing dialogue, the terminal as it
// was, and only what the user wrote in the files.
TEST_F(FaultTest, EndSignalsAndHangUpWriteNothingTheUserDidNotWrite) {
    const std::string data = records(1, 60, 10);
    std::string firstWritten = data, pageWritten = data;
    firstWritten[0] = pageWritten[0] = 'A';
    pageWritten[200] = 'B';
    const struct {
        const char* name;
        std::string keys;       // after the two edits
        std::string shows;      // a row then has this
        std::string file;       // DATA.DAT afterwards
        std::string oldTarget;  // OUT.DAT before and after, when it exists
    } situations[] = {
        {"editing screen with an unsaved edit", "", "B21:", firstWritten, ""},
        {"transfer prompt, the page written", key::ctrlK + "T" + "OU", "Transfer to file name: OU",
         pageWritten, ""},
        {"overwrite question, the target open", key::ctrlK + "T" + "OUT.DAT\r",
         "Overwrite it? (Y/N):", pageWritten, "old target"},
        {"jump prompt", "\n12", "Jump to record #: 12", firstWritten, ""},
    };
    const struct {
        const char* name;
        int signo;  // 0: the terminal hangs up
    } ends[] = {{"SIGTERM", SIGTERM},
                {"SIGHUP", SIGHUP},
                {"SIGINT", SIGINT},
                {"SIGQUIT", SIGQUIT},
                {"hang-up", 0}};
    for (const auto& at : situations) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(end.name) + " at the " + at.name);
            dir.write("DATA.DAT", data);
            std::error_code ignored;
            fs::remove(dir.file("OUT.DAT"), ignored);
            if (!at.oldTarget.empty()) dir.write("OUT.DAT", at.oldTarget);
            PtySession s(dir.launch());
            ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
            s.sendKeys("A" + key::pgDn + key::home + "B");
            ASSERT_TRUE(s.waitForText(1, "B21:"));
            s.sendKeys(at.keys);
            ASSERT_TRUE(shows(s, at.shows));
            // From here on the user has asked for no write.
            WriteWatch dataWrites(dir.file("DATA.DAT"));
            std::optional<WriteWatch> targetWrites;
            if (!at.oldTarget.empty()) targetWrites.emplace(dir.file("OUT.DAT"));
            if (end.signo != 0) {
                s.sendSignal(end.signo);
            } else {
                s.hangUp();
            }
            const std::optional<int> status = s.waitForExit();
            EXPECT_TRUE(endedBySignal(status, end.signo != 0 ? end.signo : SIGHUP));
            if (end.signo != 0) {  // a terminal that hung up is gone: nothing to restore
                EXPECT_TRUE(s.terminalRestored());
                EXPECT_EQ(s.rawOutput().find(closingText), std::string::npos);
            }
            EXPECT_TRUE(dir.read("DATA.DAT") == at.file) << "DATA.DAT holds\n"
                                                         << dir.read("DATA.DAT");
            EXPECT_EQ(fs::exists(dir.file("OUT.DAT")), !at.oldTarget.empty());
            EXPECT_EQ(dir.read("OUT.DAT"), at.oldTarget);
            EXPECT_FALSE(dataWrites.written());
            EXPECT_FALSE(targetWrites && targetWrites->written()) << "OUT.DAT was written";
        }
    }
}

// --- Signals in the middle of a long transfer ---------------------------------------------------

// No program finishes a write it is killed in, and the kernel stops a long write at a page:
// the copy is made under a temporary name, so the target's name holds nothing of a copy that
// was killed, and the data file stays as it was. Lengths that a block of the copy does not
// divide, so that a torn record could show.
TEST_F(FaultTest, KillInTheMiddleOfALongTransferLeavesNoTornRecordUnderTheTargetsName) {
    for (int length : {7, 1000, 2047}) {
        SCOPED_TRACE("record length " + std::to_string(length));
        const LongData data = longTransferData(length);
        const std::string why = writeLongData(dir.file("DATA.DAT"), data);
        if (!why.empty()) GTEST_SKIP() << why;
        std::error_code ignored;
        fs::remove(dir.file("OUT.DAT"), ignored);
        WriteWatch dataWrites(dir.file("DATA.DAT"));
        PtySession s(dir.launch());
        startLongTransfer(s, length);
        s.sendSignal(SIGKILL);
        const std::optional<int> status = s.waitForExit();
        ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
        EXPECT_TRUE(holdsData(dir.file("DATA.DAT"), data)) << "the data file changed";
        EXPECT_FALSE(dataWrites.written());
        EXPECT_FALSE(fs::exists(dir.file("OUT.DAT"))) << "a copy that was killed took the name";
        // What the kill left: the first records, of which only the last may be torn.
        const std::string copied = dir.read(".OUT.DAT.recpad-partial");
        EXPECT_LT(copied.size(), data.size) << "the transfer had ended before the kill";
        EXPECT_TRUE(isStartOf(copied, data)) << "the copy is not the first records";
        fs::remove(dir.file(".OUT.DAT.recpad-partial"), ignored);
    }
}

// An end signal during the copy ends the program at the next progress number: the records
// copied so far reach the target whole, and the terminal is restored.
TEST_F(FaultTest, EndSignalInTheMiddleOfALongTransferLeavesWholeRecordsInTheTarget) {
    const int length = 3;  // 1 MiB is no whole number of records
    const LongData data = longTransferData(length);
    const std::string why = writeLongData(dir.file("DATA.DAT"), data);
    if (!why.empty()) GTEST_SKIP() << why;
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signo));
        std::error_code ignored;
        fs::remove(dir.file("OUT.DAT"), ignored);
        WriteWatch dataWrites(dir.file("DATA.DAT"));
        PtySession s(dir.launch());
        startLongTransfer(s, length);
        s.sendSignal(signo);
        EXPECT_TRUE(endedBySignal(s.waitForExit(), signo));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_TRUE(holdsData(dir.file("DATA.DAT"), data)) << "the data file changed";
        EXPECT_FALSE(dataWrites.written());
        const std::string copied = dir.read("OUT.DAT");
        EXPECT_LT(copied.size(), data.size) << "the transfer had ended before the signal";
        EXPECT_EQ(copied.size() % length, 0u) << copied.size() << " bytes";
        EXPECT_TRUE(isStartOf(copied, data)) << "not the first records";
        EXPECT_FALSE(fs::exists(dir.file(".OUT.DAT.recpad-partial"))) << "a leftover";
    }
}

}  // namespace
}  // namespace recpad::e2e
