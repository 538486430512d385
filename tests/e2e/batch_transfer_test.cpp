// recpad -t: the transfer without the editor makes the same target as Ctrl-K T, refuses what
// the interactive one asks about, reports on standard error and leaves the terminal alone.
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

namespace fs = std::filesystem;

const std::string deleted(10, '\xfa');

// The interactive transfer of DATA.DAT with record length 10 to `target`.
void transferInteractively(const TestDirectory& dir, const std::string& target) {
    PtySession s(dir.launch());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys("DATA.DAT\r10\r");
    if (dir.read("DATA.DAT").size() % 10 != 0) {
        ASSERT_TRUE(shows(s, "Press C"));
        s.sendKeys("C");
    }
    ASSERT_TRUE(s.waitForText(25, "COL 1"));
    s.sendKeys(key::ctrlK + "T" + target + "\r");
    ASSERT_TRUE(shows(s, "Press any key to continue:"));
    s.sendKeys(" " + key::ctrlK + "Q");
    EXPECT_TRUE(endedNormally(s.waitForExit()));
}

// Blocks of the copy: 250,000 records, every seventh deleted, and a partial record.
std::pair<std::string, std::string> manyBlocks() {
    std::string data, kept;
    for (int n = 0; n < 250000; ++n) {
        const std::string record = n % 7 == 3 ? deleted : recordText(n % 1000, 10);
        data += record;
        if (record != deleted) kept += record;
    }
    return {data + "12345", kept};
}

TEST(BatchTransfer, MakesTheSameTargetAsTheInteractiveTransfer) {
    const std::string r1 = recordText(1, 10), r2 = recordText(2, 10), r3 = recordText(3, 10);
    const auto [large, largeKept] = manyBlocks();
    const struct {
        const char* name;
        std::string data;
        std::string kept;
        std::string summary;
    } cases[] = {
        {"deleted at the start", deleted + deleted + r1 + r2, r1 + r2,
         " 4 records input.  2 records transferred."},
        {"deleted in the middle", r1 + deleted + r2 + deleted + r3, r1 + r2 + r3,
         " 5 records input.  3 records transferred."},
        {"deleted at the end", r1 + r2 + deleted, r1 + r2,
         " 3 records input.  2 records transferred."},
        {"all deleted", deleted + deleted + deleted, "",
         " 3 records input.  0 records transferred."},
        {"none deleted", records(1, 45, 10), records(1, 45, 10),
         " 45 records input.  45 records transferred."},
        {"a partial record", r1 + deleted + r2 + "xyz", r1 + r2,
         " 3 records input.  2 records transferred.  3 character(s) in a partial record left "
         "out."},
        {"a record of only some bytes 250", r1 + std::string(9, '\xfa') + "x",
         r1 + std::string(9, '\xfa') + "x", " 2 records input.  2 records transferred."},
        {"many blocks", large, largeKept,
         " 250000 records input.  214286 records transferred.  5 character(s) in a partial "
         "record left out."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        dir.write("DATA.DAT", c.data);
        transferInteractively(dir, "INTER.DAT");
        const Captured run = runCaptured(dir, {"-t", "BATCH.DAT", "DATA.DAT", "10"});
        EXPECT_TRUE(endedNormally(run.status));
        EXPECT_EQ(run.err, "From DATA.DAT to BATCH.DAT:" + c.summary + "\n");
        EXPECT_TRUE(dir.read("BATCH.DAT") == dir.read("INTER.DAT"));
        EXPECT_TRUE(dir.read("BATCH.DAT") == c.kept);
        EXPECT_EQ(dir.names().count("BATCH.DAT"), 1u);
        EXPECT_EQ(dir.read("DATA.DAT"), c.data);
    }
}

struct stat statOf(const TestDirectory& dir, const std::string& name) {
    struct stat st {};
    stat(dir.file(name).c_str(), &st);
    return st;
}

bool sameTime(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// How a batch run ended: its status, the last line it left (standard error's, or the
// terminal's row 1) and everything it wrote there, lines ending in "\n" either way.
struct Ended {
    std::optional<int> status;
    std::string message, output;
};

Ended runBatch(const TestDirectory& dir, const std::vector<std::string>& arguments,
               bool onTerminal) {
    if (!onTerminal) {
        const Captured run = runCaptured(dir, arguments);
        return {run.status, run.err, run.err};
    }
    PtySession s(withArguments(dir, arguments));
    Ended ended{s.waitForExit(), s.rowText(1) + "\n", s.rawOutput()};
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(ended.output.find("\033[?1049h"), std::string::npos) << "no alternate screen";
    for (std::size_t at = ended.output.find("\r\n"); at != std::string::npos;
         at = ended.output.find("\r\n", at))
        ended.output.erase(at, 1);
    return ended;
}

// What the overwrite question guards: a target that is not empty is left as it was unless -f
// answers Y, and the data file itself is never emptied.
TEST(BatchTransfer, ATargetThatIsNotEmptyIsRefusedUnlessForced) {
    const std::string data = records(1, 5, 10) + deleted;
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
        std::string outAfter;  // OUT.DAT afterwards
    } cases[] = {
        {"no -f",
         {"-t", "OUT.DAT", "DATA.DAT", "10"},
         1,
         "recpad: OUT.DAT exists and is not empty; --force overwrites it\n",
         "old target"},
        {"-f",
         {"-f", "-t", "OUT.DAT", "DATA.DAT", "10"},
         0,
         "From DATA.DAT to OUT.DAT: 6 records input.  5 records transferred.\n",
         records(1, 5, 10)},
        {"--force --transfer=",
         {"--force", "--transfer=OUT.DAT", "DATA.DAT", "10"},
         0,
         "From DATA.DAT to OUT.DAT: 6 records input.  5 records transferred.\n",
         records(1, 5, 10)},
        {"the data file, no -f",
         {"-t", "./DATA.DAT", "DATA.DAT", "10"},
         1,
         "recpad: ./DATA.DAT is the data file itself; it is never overwritten\n",
         "old target"},
        {"a missing data file",
         {"-t", "OUT.DAT", "NONE.DAT", "10"},
         1,
         "recpad: NONE.DAT: No such file.\n",
         "old target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool onTerminal : {false, true}) {
            SCOPED_TRACE(onTerminal ? "standard error a terminal" : "standard error a pipe");
            TestDirectory dir;
            dir.write("DATA.DAT", data);
            dir.write("OUT.DAT", "old target");
            const struct stat dataBefore = statOf(dir, "DATA.DAT");
            const struct stat outBefore = statOf(dir, "OUT.DAT");
            const Ended run = runBatch(dir, c.arguments, onTerminal);
            EXPECT_TRUE(endedWithStatus(run.status, c.status));
            EXPECT_EQ(run.message, c.message);
            EXPECT_EQ(dir.read("OUT.DAT"), c.outAfter);
            if (c.status != 0) {
                EXPECT_TRUE(sameTime(statOf(dir, "OUT.DAT"), outBefore)) << "the target untouched";
                EXPECT_EQ(run.output, c.message) << "nothing but the message";
            }
            EXPECT_EQ(dir.read("DATA.DAT"), data);
            EXPECT_TRUE(sameTime(statOf(dir, "DATA.DAT"), dataBefore));
            EXPECT_EQ(dir.names(), (std::set<std::string>{"DATA.DAT", "OUT.DAT"}));
        }
    }
}

// Y to the question for the data file itself is error 55, as in the editor.
// A target that cannot be made is the error number and, on the next line, the reason for the
// name as it was given; the data file is intact and nothing is left behind.
TEST(BatchTransfer, ATargetThatCannotBeMadeIsItsErrorAndTheReasonForTheNameGiven) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string reason;
    } cases[] = {
        {{"-f", "-t", "./DATA.DAT", "DATA.DAT", "10"},
         55,
         "recpad: ./DATA.DAT: is the data file itself; it is never overwritten"},
        {{"-t", "NODIR/OUT.DAT", "DATA.DAT", "10"},
         76,
         "recpad: NODIR/OUT.DAT: No such file or directory"},
        {{"-t", "SUB", "DATA.DAT", "10"}, 75, "recpad: SUB: Is a directory"},
    };
    const std::string data = records(1, 5, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        for (const bool onTerminal : {false, true}) {
            TestDirectory dir;
            dir.write("DATA.DAT", data);
            fs::create_directory(dir.file("SUB"));
            const Ended run = runBatch(dir, c.arguments, onTerminal);
            EXPECT_TRUE(endedWithStatus(run.status, c.status));
            const std::string report = "Error " + std::to_string(c.status) + " occurred in module ";
            EXPECT_EQ(run.output.rfind(report, 0), 0u) << run.output;
            EXPECT_EQ(run.output.substr(run.output.find('\n') + 1), c.reason + "\n");
            EXPECT_EQ(dir.read("DATA.DAT"), data);
            EXPECT_EQ(dir.names(), (std::set<std::string>{"DATA.DAT", "SUB"}));
        }
    }
}

// A file-size limit is a full disk: error 61, the reason, and the whole records that fitted.
TEST(BatchTransfer, AFullDiskIsError61WithTheReasonAndTheRecordsThatFitted) {
    TestDirectory dir;
    const std::string data = records(1, 500, 10);
    dir.write("DATA.DAT", data);
    const std::string command = "cd '" + dir.file("") + "' && (ulimit -f 2; exec " + RECPAD_BINARY +
                                " -t OUT.DAT DATA.DAT 10) 2>ERR.TXT";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61);
    const std::string err = dir.read("ERR.TXT");
    EXPECT_EQ(err.substr(err.find('\n') + 1), "recpad: OUT.DAT: File too large\n") << err;
    const std::string copied = dir.read("OUT.DAT");
    EXPECT_EQ(copied.size() % 10, 0u);
    EXPECT_GT(copied.size(), 0u);
    EXPECT_EQ(copied, data.substr(0, copied.size()));
    EXPECT_EQ(dir.names(), (std::set<std::string>{"DATA.DAT", "OUT.DAT", "ERR.TXT"}));
}

// On a terminal: no mode or screen of it is taken, a progress line (records, percent, MB/s)
// is redrawn in place at most 10 times a second, and the summary is left on a clean line.
TEST(BatchTransfer, OnATerminalShowsProgressAndLeavesTheTerminalAlone) {
    TestDirectory dir;
    const int count = 3000000;  // 30 MB: long enough for a few progress lines
    {
        std::string data;
        data.reserve(std::size_t(count) * 10);
        for (int n = 0; n < count; ++n) data += n % 7 == 0 ? deleted : "0123456789";
        dir.write("DATA.DAT", data);
    }
    const auto start = std::chrono::steady_clock::now();
    PtySession s(withArguments(dir, {"-t", "OUT.DAT", "DATA.DAT", "10"}));
    const std::optional<int> status = s.waitForExit(std::chrono::milliseconds(60000));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(endedNormally(status));
    EXPECT_TRUE(s.terminalRestored());
    const std::string& raw = s.rawOutput();
    EXPECT_EQ(raw.find("\033[?1049h"), std::string::npos) << "no alternate screen";
    const std::string summary =
        "From DATA.DAT to OUT.DAT: 3000000 records input.  2571428 records transferred.";
    EXPECT_EQ(s.rowText(1), summary);
    EXPECT_EQ(s.rowText(2), "");
    std::size_t lines = 0;
    for (std::size_t at = raw.find("\r"); at != std::string::npos; at = raw.find("\r", at + 1))
        if (raw.compare(at, 3, "\r\033[") != 0 && raw.compare(at, 2, "\r\n") != 0) ++lines;
    EXPECT_LE(double(lines), 10 * seconds + 1) << lines << " progress lines in " << seconds << " s";
    EXPECT_GE(lines, 1u) << "the first block is shown at once";
    EXPECT_NE(raw.find(" records, "), std::string::npos) << raw.substr(0, 200);
    EXPECT_NE(raw.find("%, "), std::string::npos);
    EXPECT_NE(raw.find(" MB/s"), std::string::npos);
    EXPECT_EQ(dir.read("OUT.DAT").size(), 2571428u * 10);
}

// An end signal stops the copy between blocks: the target holds whole records, the data file
// is as it was, and the parent sees the signal.
TEST(BatchTransfer, AnEndSignalStopsWithWholeRecordsInTheTarget) {
    const int length = 3;  // 1 MiB blocks hold no whole number of records
    const off_t size = off_t(400000000) * length;
    for (int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signo));
        TestDirectory dir;
        dir.write("DATA.DAT", "");
        ASSERT_EQ(truncate(dir.file("DATA.DAT").c_str(), size), 0);  // sparse: zero bytes
        PtySession s(withArguments(dir, {"-t", "OUT.DAT", "DATA.DAT", "3"}));
        ASSERT_TRUE(s.waitFor([&] { return s.rawOutput().find(" MB/s") != std::string::npos; },
                              "the progress line"));
        s.sendSignal(signo);
        EXPECT_TRUE(endedBySignal(s.waitForExit(std::chrono::milliseconds(20000)), signo));
        EXPECT_TRUE(s.terminalRestored());
        const off_t copied = statOf(dir, "OUT.DAT").st_size;
        EXPECT_LT(copied, size) << "the copy had ended before the signal";
        EXPECT_EQ(copied % length, 0) << copied << " bytes";
        const std::string stop = "recpad: OUT.DAT: " + std::string(strsignal(signo)) + "; " +
                                 std::to_string(copied / length) + " records transferred.\r\n";
        EXPECT_NE(s.rawOutput().find("\033[K" + stop), std::string::npos) << s.rawOutput();
        EXPECT_EQ(statOf(dir, "DATA.DAT").st_size, size);
    }
}

}  // namespace
}  // namespace recpad::e2e
