#include "files/file_probe.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "base/program_end.h"
#include "file_test_support.h"

namespace recpad {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::noError;

class FileProbeTest : public ::testing::Test {
  protected:
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Every name under the directory, links included, so that anything created shows.
    std::set<std::string> names() const {
        std::set<std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(dir.path))
            all.insert(fs::relative(entry.path(), dir.path).string());
        return all;
    }

    test::WorkingDirectory dir;
};

TEST_F(FileProbeTest, MeasuresWhatExistsAndCreatesNothing) {
    writeFile("ten.dat", "0123456789");
    writeFile("empty.dat", "");
    writeFile("ro.dat", "abc");
    fs::permissions("ro.dat", fs::perms::owner_read);
    fs::create_directory("sealed");
    // The directory can still be listed, which names() needs, but only root could create a file in
    // it.
    fs::permissions("sealed", fs::perms::owner_read | fs::perms::owner_exec);
    // Opening this link in a mode that creates files would make nowhere.dat, and names() would
    // then show it.
    fs::create_symlink("nowhere.dat", "dangling.dat");
    fs::create_symlink("ten.dat", "link.dat");
    writeFile("d\xc3\xa4t\xc3\xa4.dat", "xy");  // dätä.dat in UTF-8
    const std::set<std::string> before = names();

    const struct {
        std::string name;
        bool exists;
        int64_t length;
    } cases[] = {
        {"ten.dat", true, 10},       {"./ten.dat", true, 10},
        {"empty.dat", true, 0},      {"missing.dat", false, 0},
        {"ro.dat", true, 3},         {"sealed/new.dat", false, 0},
        {"dangling.dat", false, 0},  {"link.dat", true, 10},
        {"d\x84t\x84.dat", true, 2},  // typed in code page 437
    };
    for (const auto& c : cases) {
        FileProbe probe;
        EXPECT_EQ(errorOf([&] { probe = probeFile(c.name); }), noError) << c.name;
        EXPECT_EQ(probe.exists, c.exists) << c.name;
        EXPECT_EQ(probe.length, c.length) << c.name;
    }
    EXPECT_EQ(names(), before);
    EXPECT_EQ(fs::file_size("ro.dat"), 3u);
}

TEST_F(FileProbeTest, NamesNoFileCanHaveEndWithTheFileErrorNumbers) {
    writeFile("plain", "x");
    fs::create_directory("adir");
    const std::set<std::string> before = names();
    // 64 is for names that are malformed or too long: Linux allows 255 bytes in a file name, so
    // 300 are too many. 76 is for a path that leads through something missing or through a plain
    // file.
    const struct {
        std::string name;
        int error;
    } cases[] = {
        {"", 52},
        {"a*b.dat", 64},
        {"a?b.dat", 64},
        {std::string("a\0b", 3), 64},
        {std::string(300, 'x'), 64},
        {std::string(5000, 'x'), 64},
        {"nodir/x.dat", 76},
        {"plain/x.dat", 76},
        {"adir", 75},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { probeFile(c.name); }), c.error) << c.name;
    EXPECT_EQ(names(), before);
}

TEST_F(FileProbeTest, ARunningProgramIsALockError) {
    const std::string why = test::whyRunningProgramIsNotLocked();
    if (!why.empty()) GTEST_SKIP() << why;
    FileProbe probe;
    // Linux refuses to open a running program's file for writing, and the probe reports this as 70
    // when no OpenFor is given.
    EXPECT_EQ(errorOf([&] { probe = probeFile("/proc/self/exe"); }), 70);
}

// Only to be read, it is no lock: the probe does not try to open it for writing.
TEST_F(FileProbeTest, ARunningProgramToBeReadIsMeasured) {
    const std::string why = test::whyRunningProgramIsNotLocked();
    if (!why.empty()) GTEST_SKIP() << why;
    FileProbe probe;
    EXPECT_EQ(errorOf([&] { probe = probeFile("/proc/self/exe", OpenFor::reading); }), noError);
    EXPECT_TRUE(probe.exists);
    EXPECT_EQ(probe.length, int64_t(fs::file_size("/proc/self/exe")));
}

// Root opens a file of any mode, so as root the probe runs in a child that has given up root.
TEST_F(FileProbeTest, AFileThatCannotBeOpenedIsError75) {
    writeFile("closed.dat", "abc");
    fs::permissions("closed.dat", fs::perms::none);
    if (geteuid() != 0) {
        EXPECT_EQ(errorOf([] { probeFile("closed.dat"); }), 75);
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user named nobody to switch to";
    // Both numbers are copied because a later lookup may overwrite the entry getpwnam points to.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The child is no longer the owner of the directory, so others need access to it; otherwise
    // the file's own mode would not be what is tested.
    fs::permissions(dir.path, fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process may no longer change it. 200
        // tells the parent that the switch failed.
        if (setgid(gid) != 0 || setuid(uid) != 0) _exit(200);
        // The error number travels as the exit status, which holds 0 to 255. _exit skips the exit
        // handlers and buffers copied from the parent.
        _exit(errorOf([] { probeFile("closed.dat"); }));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 200) GTEST_SKIP() << "no unprivileged user to switch to";
    EXPECT_EQ(WEXITSTATUS(status), 75);
}

}  // namespace
}  // namespace recpad
