// recpad --change: every hit changed in the file in place without the editor, the counts on
// standard output, and a usage error for what it cannot take.
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/machine.h"

namespace recpad::e2e {
namespace {

const std::string deleted(10, '\xfa');

struct Case {
    const char* name;
    std::string data;  // DATA.DAT, records of 10 bytes
    std::vector<std::string> arguments;
    std::string after;  // DATA.DAT afterwards
    std::string out;    // standard output
    int status;
};

TEST(ChangeCommand, ChangesEveryHitInPlaceAndCountsThem) {
    const std::string layout = "column,start,length\nCODE,1,4\nNAME,5,6\n";
    const Case cases[] = {
        {"same length, every hit",
         "A1B2A1C3A1"
         "xxxxxxxxxx"
         "zzA1zzzzzz",
         {"--change", "A1=Q9"},
         "Q9B2Q9C3Q9"
         "xxxxxxxxxx"
         "zzQ9zzzzzz",
         "4 changes in 2 records\n",
         0},
        {"--dry-run counts and writes nothing",
         "A1B2A1C3A1"
         "zzA1zzzzzz",
         {"--dry-run", "--change", "A1=Q9"},
         "A1B2A1C3A1"
         "zzA1zzzzzz",
         "4 changes in 2 records (dry run: nothing written)\n",
         0},
        {"within columns, shorter shifts and pads",
         "ABC ANN  |"
         "ANN ANN   ",
         {"--change", "ANN=JO", "--columns", "5-9"},
         "ABC JO   |"
         "ANN JO    ",
         "2 changes in 2 records\n",
         0},
        {"a field of the layout, longer drops blanks",
         "0001ANN   "
         "0002BOB   ",
         {"--change", "ANN=ANNIE", "--columns", "NAME", "-l", "LAYOUT.CSV"},
         "0001ANNIE "
         "0002BOB   ",
         "1 changes in 1 records\n",
         0},
        {"what would lose text is left and counted",
         "0001ANN  X"
         "0002ANN   ",
         {"--change=ANN=ANNIE", "--columns=5-10"},
         "0001ANN  X"
         "0002ANNIE ",
         "1 changes in 1 records\n"
         "1 hits left unchanged: their columns would lose bytes that are not blanks\n",
         0},
        {"deleted records are left alone",
         deleted + "\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa\xfa"
                   "A",
         {"--hex", "--change", "FA FA=2D2D"},
         deleted + "----"
                   "----\xfa"
                   "A",
         "4 changes in 1 records\n5 hits left unchanged: in deleted records\n",
         0},
        {"the first = splits text; hex can find =",
         "a=b=c=====",
         {"--change", "a=="},
         "==b=c=====",
         "1 changes in 1 records\n",
         0},
        {"hex finds = itself",
         "a=b=c=====",
         {"--hex", "--change", "3D3D=2B2B"},
         "a=b=c++++=",
         "2 changes in 1 records\n",
         0},
        {"any case, never across two records",
         "Miller mil"
         "LER MILLER",
         {"--any-case", "--change", "mill=Doe_"},
         "Doe_er mil"
         "LER Doe_ER",
         "2 changes in 2 records\n",
         0},
        {"a partial record at the end is left",
         "xxxxxxxxxx"
         "A1",
         {"--change", "A1=Q9"},
         "xxxxxxxxxx"
         "A1",
         "0 changes in 0 records\n",
         1},
        {"nothing found",
         "xxxxxxxxxx",
         {"--change", "A1=Q9"},
         "xxxxxxxxxx",
         "0 changes in 0 records\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        dir.write("DATA.DAT", c.data);
        dir.write("LAYOUT.CSV", layout);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"DATA.DAT", "10"});
        const Captured run = runCaptured(dir, arguments);
        EXPECT_TRUE(endedWithStatus(run.status, c.status)) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(dir.read("DATA.DAT"), c.after);
    }
}

// The text is the code page's: MÜLLER of the EBCDIC example, in either case.
TEST(ChangeCommand, TextIsEncodedThroughTheCodePage) {
    TestDirectory dir;
    std::ifstream example(RECPAD_EXAMPLES "/accounts.ebc", std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(example), {}};
    dir.write("DATA.EBC", data);
    const std::string muller = "\xd4\xfc\xd3\xd3\xc5\xd9";  // MÜLLER in 037
    const std::size_t at = data.find(muller);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(data.find(muller, at + 1), std::string::npos);
    const Captured run = runCaptured(
        dir, {"-c", "037", "--any-case", "--change", "müller=Miller", "DATA.EBC", "80"});
    EXPECT_TRUE(endedNormally(run.status)) << run.err;
    EXPECT_EQ(run.out, "1 changes in 1 records\n");
    std::string expected = data;
    expected.replace(at, 6, "\xd4\x89\x93\x93\x85\x99");  // Miller in 037
    EXPECT_EQ(dir.read("DATA.EBC"), expected);
}

TEST(ChangeCommand, WhatItCannotTakeIsAUsageError) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--change", "ABC=XY", "DATA.DAT", "10"},
         "FIND and REPLACEMENT differ in length (3 and 2 bytes), which only --columns allows"},
        {{"--change", "ABC", "DATA.DAT", "10"}, "--change needs FIND=REPLACEMENT"},
        {{"--change", "=X", "DATA.DAT", "10"}, "the FIND of --change is empty"},
        {{"-c", "037", "--change", "€=E", "DATA.DAT", "10"},
         "FIND of --change holds U+20AC, which code page 037 has no byte for"},
        {{"--hex", "--change", "4G=41", "DATA.DAT", "10"},
         "FIND of --change is no hex digits, two to a byte"},
        {{"--change", "A=B", "--columns", "NAME", "DATA.DAT", "10"},
         "--columns 'NAME' is neither n-m, n- nor a field of the layout"},
        {{"--change", "A=B", "DATA.DAT"}, "--change needs FILE and its record LENGTH"},
        {{"--dry-run", "DATA.DAT", "10"},
         "--columns, --hex, --any-case and --dry-run go with --change"},
        {{"-R", "--change", "A=B", "DATA.DAT", "10"},
         "--change writes FILE, which --read-only forbids"},
        {{"--csv", "--change", "A=B", "DATA.DAT", "10"},
         "--change goes without --transfer, --guess and --csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        dir.write("DATA.DAT", "ABCDEFGHIJ");
        const Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 2));
        EXPECT_EQ(run.err, "recpad: " + c.message + "; try 'recpad --help'\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.read("DATA.DAT"), "ABCDEFGHIJ");
    }
}

// Far more than one read of the file: hits in the first and the last record, in runs of
// adjacent records and alone, each block's records changed and written whole.
TEST(ChangeCommand, AFileOfManyBlocksIsChangedThroughout) {
    const int count = 40000, length = 100;  // 4 MB, eight of the largest reads
    std::string data = support::makeRecords(count, length), expected = data;
    int hits = 0;
    for (int n = 1; n <= count; ++n) {
        if (!(n == 1 || n == count || n % 997 == 0 || (n >= 5240 && n <= 5250))) continue;
        const std::size_t at = std::size_t(n - 1) * length + 50;
        data.replace(at, 6, "OLD-ID");
        expected.replace(at, 6, "NEW-ID");
        ++hits;
    }
    TestDirectory dir;
    dir.write("DATA.DAT", data);
    const Captured run = runCaptured(dir, {"--change", "OLD-ID=NEW-ID", "DATA.DAT", "100"});
    EXPECT_TRUE(endedNormally(run.status)) << run.err;
    const std::string counts = std::to_string(hits) + " changes in " + std::to_string(hits);
    EXPECT_EQ(run.out, counts + " records\n");
    EXPECT_TRUE(dir.read("DATA.DAT") == expected) << "the file differs";
}

// An end signal stops it between blocks: the record changed before it stays changed, the
// output says how far it got, and the parent sees the signal.
TEST(ChangeCommand, AnEndSignalStopsItAndTheChangedRecordsStayChanged) {
    const std::uintmax_t length = 1000, size = length * 16'000'000;  // 16 GB, nearly all hole
    for (int signo : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signo));
        TestDirectory dir;
        const std::string why = support::makeSparseFile(dir.file("DATA.DAT"), size);
        if (!why.empty()) GTEST_SKIP() << why;
        {
            std::fstream file(dir.file("DATA.DAT"),
                              std::ios::in | std::ios::out | std::ios::binary);
            file.write("OLD", 3);
        }
        PtySession s(withArguments(dir, {"--change", "OLD=NEW", "DATA.DAT", "1000"}));
        ASSERT_TRUE(s.waitFor([&] { return s.rawOutput().find(" MB/s") != std::string::npos; },
                              "the progress line"));
        s.sendSignal(signo);
        EXPECT_TRUE(endedBySignal(s.waitForExit(std::chrono::milliseconds(20000)), signo));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_NE(s.rawOutput().find("recpad: stopped at record "), std::string::npos);
        EXPECT_NE(s.rawOutput().find("1 changes in 1 records"), std::string::npos);
        std::ifstream file(dir.file("DATA.DAT"), std::ios::binary);
        char first[3] = {};
        file.read(first, 3);
        EXPECT_EQ(std::string(first, 3), "NEW");
    }
}

}  // namespace
}  // namespace recpad::e2e
