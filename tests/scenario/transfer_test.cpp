// Ctrl-K T: copying the data file to a target without the records marked deleted.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "files/record_file.h"
#include "scenario.h"
#include "tests/support/machine.h"
#include "tests/support/text.h"

namespace recpad::test {
namespace {

namespace fs = std::filesystem;

const std::string deleted10(10, char(250));

Scenario& transferTo(Scenario& s, std::string_view target) {
    return s.press(key::ctrl('K')).type("T").line(target);
}

using support::trimmed;

mode_t umaskNow() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The copies under a temporary name left in the scenario's directory: none once a transfer ends.
int leftovers(Scenario& s) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(s.path("")))
        count += entry.path().filename().string().ends_with(".recpad-partial");
    return count;
}

TEST(Transfer, ReportCountsRecordsInputAndTransferred) {
    const std::string plain = makeRecords(25, 10);
    const std::string someDeleted = record(plain, 1, 10) + deleted10 + std::string(9, char(250)) +
                                    "x" + "x" + std::string(9, char(250)) + deleted10;
    const struct {
        const char* name;
        std::string data;
        bool partial;  // the data file ends in a partial record, accepted with C
        std::string target;
        const char* counts;
    } cases[] = {
        {"no record deleted, partial record left out", plain + "tail", true, plain,
         " 25 records input.  25 records transferred."},
        {"every record deleted", deleted10 + deleted10 + deleted10, false, "",
         " 3 records input.  0 records transferred."},
        {"records only partly 250 are copied", someDeleted, false,
         record(someDeleted, 1, 10) + record(someDeleted, 3, 10) + record(someDeleted, 4, 10),
         " 5 records input.  3 records transferred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", c.data);
        s.open("DATA.DAT", "10");
        if (c.partial) s.type("C");
        transferTo(s, "OUT.DAT");  // input ends at "Press any key"
        s.run();
        ASSERT_TRUE(s.exists("OUT.DAT"));
        EXPECT_EQ(s.readFile("OUT.DAT"), c.target);
        EXPECT_EQ(s.readFile("DATA.DAT"), c.data);
        EXPECT_EQ(s.rowTrimmed(22), "From DATA.DAT to OUT.DAT") << s.screen();
        EXPECT_EQ(s.rowTrimmed(23), c.counts);
        EXPECT_EQ(s.rowTrimmed(24), "Press any key to continue:");
        EXPECT_EQ(s.console.cursorRow, 24);
        EXPECT_EQ(s.console.cursorColumn, 28);
        // The partial-record warning rings once; a new target asks nothing.
        EXPECT_EQ(s.bells(), c.partial ? 1 : 0);
    }
}

TEST(Transfer, CtrlKThenTInEitherCaseOrCtrlTStartsIt) {
    for (const std::string& second : {std::string("T"), std::string("t"), key::ctrl('T')}) {
        SCOPED_TRACE(int(second[0]));
        Scenario s;
        s.writeFile("DATA.DAT", makeRecords(5, 10));
        s.open("DATA.DAT", "10").press(key::ctrl('K')).press(second);
        s.run();
        EXPECT_EQ(s.rowTrimmed(22), "Transfer to file name:") << s.screen();
        EXPECT_EQ(s.console.regionTop, 22);
        EXPECT_EQ(s.console.regionBottom, 24);
    }
}

// Opening, creating or emptying the target fails: the program ends with the error, after the
// page was written, and the data file is otherwise as it was.
TEST(Transfer, ATargetThatCannotBeMadeEndsWithItsError) {
    const struct {
        const char* name;
        const char* target;
        int error;
    } cases[] = {
        {"a missing directory", "NODIR/OUT.DAT", 76},
        {"a wildcard", "OUT*.DAT", 64},
        {"a directory", "SUBDIR", 75},
        {"a path through a file", "DATA.DAT/OUT.DAT", 76},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = makeRecords(5, 10);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        fs::create_directory(s.path("SUBDIR"));
        s.open("DATA.DAT", "10").type("X");
        transferTo(s, c.target);
        ProgramEnd end = s.run();
        EXPECT_EQ(end.kind, ProgramEnd::Kind::error);
        EXPECT_EQ(end.errorNumber, c.error);
        data[0] = 'X';
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
        EXPECT_FALSE(s.exists("NODIR"));
    }
}

// The four items of the from-line each follow the fit rule: a target name that does not fit
// behind " to " starts on the next row, and the rows of the region scroll up.
TEST(Transfer, ALongTargetNameStartsOnTheNextRow) {
    const std::string target(70, 'T');
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(5, 10));
    s.open("DATA.DAT", "10");
    transferTo(s, target);
    s.run();
    EXPECT_EQ(s.readFile(target), makeRecords(5, 10));
    EXPECT_EQ(s.rowTrimmed(22), target) << s.screen();
    EXPECT_EQ(s.rowTrimmed(23), " 5 records input.  5 records transferred.");
    EXPECT_EQ(s.rowTrimmed(24), "Press any key to continue:");
}

// Long files: the copy goes through the data file in blocks, so deleted records fall at the
// start, the end and across the edges of blocks, alone and in long runs.
TEST(Transfer, LongFilesKeepEveryRecordNotDeletedInOrder) {
    const struct {
        const char* name;
        int length, count;
        bool (*deleted)(int n, int count);
    } cases[] = {
        {"length 7, every 13th and a long run", 7, 400000,
         [](int n, int) { return n % 13 == 0 || (n > 140000 && n <= 160000); }},
        {"length 2048, the first, the last and every third", 2048, 1500,
         [](int n, int count) { return n == 1 || n == count || n % 3 == 0; }},
        {"length 1, one byte in seven", 1, 3000000, [](int n, int) { return n % 7 == 3; }},
        {"length 100, one in twenty", 100, 30000, [](int n, int) { return n % 20 == 0; }},
        {"length 10, all but the first and last", 10, 250000,
         [](int n, int count) { return n != 1 && n != count; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = makeRecords(c.count, c.length);
        std::string kept;
        int keptCount = 0;
        for (int n = 1; n <= c.count; ++n) {
            const std::size_t at = std::size_t(n - 1) * std::size_t(c.length);
            if (c.deleted(n, c.count)) {
                data.replace(at, std::size_t(c.length),
                             std::string(std::size_t(c.length), char(250)));
            } else {
                kept += data.substr(at, std::size_t(c.length));
                ++keptCount;
            }
        }
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", std::to_string(c.length));
        transferTo(s, "OUT.DAT");
        s.run();
        EXPECT_TRUE(s.readFile("OUT.DAT") == kept) << s.readFile("OUT.DAT").size();
        EXPECT_EQ(s.state().transferredCount, keptCount);
        EXPECT_EQ(s.rowTrimmed(23), " " + std::to_string(c.count) + " records input.  " +
                                        std::to_string(keptCount) + " records transferred.")
            << s.screen();
        EXPECT_TRUE(s.readFile("DATA.DAT") == data);
    }
}

// Data files of a few MiB, so that the copy goes through blocks of every size it reads, with
// deleted records at random, alone or in runs, and kept records that come close to the marker:
// all 250 but one byte anywhere in them, or many bytes of 250. The target must be what a plain
// filter of one record at a time gives; a partial record at the end is never copied.
class MarkedData {
  public:
    explicit MarkedData(int length, unsigned seed) : recordLength(std::size_t(length)), rng(seed) {}

    // `percent` of the records deleted: each on its own, or (`runs`) in runs of any length.
    void add(std::size_t count, int percent, bool runs) {
        bool deleting = false;
        for (std::size_t n = 0; n < count; ++n) {
            if (!runs || chance(20)) deleting = chance(percent * 10);
            if (deleting)
                data.append(recordLength, char(250));
            else
                data += keptRecord();
        }
    }
    std::string kept() const {
        std::string target;
        const std::size_t length = recordLength;
        const std::string marker(length, char(250));
        for (std::size_t at = 0; at + length <= data.size(); at += length)
            if (data.compare(at, length, marker) != 0) target.append(data, at, length);
        return target;
    }
    std::string data;

  private:
    std::size_t recordLength;
    std::mt19937 rng;

    bool chance(int perMille) { return int(rng() % 1000) < perMille; }
    char byte() { return chance(500) ? char(250) : char(rng() % 256); }
    std::string keptRecord() {
        std::string text(recordLength, char(250));
        const std::size_t odd = rng() % recordLength;  // one byte at least is not 250
        if (chance(500))
            for (char& c : text) c = byte();
        do text[odd] = char(rng() % 256);
        while (text[odd] == char(250));
        return text;
    }
};

// A file of about `bytes` with `percent` of its records deleted, on its own or in runs, and a
// partial record at the end wherever the length allows one: the target holds what the filter
// of one record at a time keeps, and the report counts it.
void expectTargetKeepsTheRest(int length, int percent, bool runs, std::size_t bytes) {
    SCOPED_TRACE(std::to_string(length) + " bytes, " + std::to_string(percent) + " % deleted" +
                 (runs ? " in runs" : ""));
    MarkedData file(length, unsigned(length * 1000 + percent * 10 + runs));
    file.add(bytes / std::size_t(length), percent, runs);
    const std::string target = file.kept();
    const bool partial = length > 1;
    if (partial) file.data.append(std::size_t(length - 1), char(250));
    Scenario s;
    s.writeFile("DATA.DAT", file.data);
    s.open("DATA.DAT", std::to_string(length));
    if (partial) s.type("C");
    transferTo(s, "OUT.DAT");
    s.run();
    EXPECT_TRUE(s.readFile("OUT.DAT") == target);
    EXPECT_EQ(s.state().transferredCount, int(target.size()) / length);
}

TEST(Transfer, TargetsHoldTheRecordsNotDeletedForEveryLengthAndPattern) {
    constexpr std::size_t bytes = 2600 * 1024;  // the ramp of read blocks and one of the largest
    for (int length : {1, 7, 16, 100, 2048})
        for (int percent : {0, 5, 50, 100})
            for (bool runs : {false, true})
                if (!runs || (percent != 0 && percent != 100))
                    expectTargetKeepsTheRest(length, percent, runs, bytes);
}

// Every length up to well past the longest read as words, and some longer ones, on files of
// three read blocks: each way of testing and packing a record meets random patterns.
TEST(Transfer, TargetsHoldTheRecordsNotDeletedForEveryShortLength) {
    std::vector<int> lengths;
    for (int length = 1; length <= 72; ++length) lengths.push_back(length);
    for (int length : {255, 256, 257, 511, 512, 513, 1023}) lengths.push_back(length);
    for (int length : lengths) {
        expectTargetKeepsTheRest(length, 5, false, 200 * 1024);
        expectTargetKeepsTheRest(length, 50, true, 200 * 1024);
    }
}

TEST(Transfer, EditingGoesOnWhereItWasWithTheStatusAreaRedrawn) {
    const std::string data = makeRecords(25, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::down, 2).press(key::right, 3).press(key::ins);
    transferTo(s, "OUT.DAT").type("x");  // the key that ends the report is not typed
    s.run();
    EXPECT_EQ(s.readFile("OUT.DAT"), data);
    EXPECT_EQ(s.console.cursorRow, 3);
    EXPECT_EQ(s.console.cursorColumn, 4);
    EXPECT_EQ(s.console.regionTop, 1);
    EXPECT_EQ(s.console.regionBottom, 25);
    EXPECT_EQ(s.editor->page.row(3), record(data, 3, 10));
    EXPECT_FALSE(s.editor->page.flag(3));
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.rowTrimmed(r), record(data, r, 10)) << s.screen();
    EXPECT_EQ(s.row(21), std::string(80, char(205)));
    EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT");
    EXPECT_EQ(s.row(23).substr(0, 17), "Current record #:");
    EXPECT_EQ(s.row(23).substr(49, 13), std::string(13, ' ')) << "no mode indicator";
    EXPECT_EQ(s.row(24).substr(0, 22), "Total records in file:");
    EXPECT_NE(s.row(25).find("^KT=Transfer"), std::string::npos);
}

// Keys that arrive while the copy runs, as a terminal would bring them: once the progress
// number shows, the keys are handed over at the console's next look at the keyboard.
void typeOnceProgressShows(Console& console, std::vector<std::string> keys) {
    console.terminal.present = [](const Console&) {};
    console.terminal.presentIfDue = [](const Console&) {};
    console.terminal.frameDue = [] { return true; };
    console.terminal.readInput = [](Console&) { return false; };  // the script is all there is
    console.terminal.discardInput = [](Console&) {};
    console.terminal.takeWaitingInput = [keys = std::move(keys)](Console& c) mutable {
        const std::string row = c.rowText(24);
        const std::size_t label = row.find("Transferring record");
        if (keys.empty() || label == std::string::npos || std::atoi(row.c_str() + label + 19) == 0)
            return;
        c.pendingKeys.insert(c.pendingKeys.end(), keys.begin(), keys.end());
        keys.clear();
    };
}

// Esc or Ctrl-C in the middle of a long copy stops it: the target holds the first records not
// deleted, whole, the report says how many, and editing goes on with the data file as it was.
// A key typed before the cancel goes with it; those after it are read as ever. The file is a
// head of records, every seventh deleted, and a sparse tail of records of zero bytes, far more
// than a copy gets through before the cancel.
TEST(Transfer, EscOrCtrlCDuringTheCopyStopsItWithWholeRecordsInTheTarget) {
    const int length = 100, headCount = 30000;
    const std::uintmax_t size = std::uintmax_t{length} * 10000000;  // no partial record
    std::string head = makeRecords(headCount, length), kept;
    for (int n = 1; n <= headCount; ++n) {
        if (n % 7 == 0)
            head.replace(std::size_t(n - 1) * length, length, length, char(250));
        else
            kept += record(head, n, length);
    }
    const auto isKeptStart = [&](const std::string& target) {
        const std::size_t inHead = std::min(target.size(), kept.size());
        return target.compare(0, inHead, kept, 0, inHead) == 0 &&
               std::all_of(target.begin() + std::ptrdiff_t(inHead), target.end(),
                           [](char byte) { return byte == 0; });
    };
    for (const std::string& cancel : {key::esc, key::ctrl('C')}) {
        SCOPED_TRACE(int(cancel[0]));
        Scenario s;
        const std::string why = support::makeSparseFile(s.path("DATA.DAT"), size);
        if (!why.empty()) GTEST_SKIP() << why;
        {
            std::fstream data(s.path("DATA.DAT"), std::ios::binary | std::ios::in | std::ios::out);
            ASSERT_TRUE(data.write(head.data(), std::streamsize(head.size())));
        }
        s.open("DATA.DAT", "100").press(key::down);
        transferTo(s, "OUT.DAT");
        typeOnceProgressShows(s.console, {"q", cancel, "x", "Z"});
        std::string report;
        s.console.beforePoll = [&] {
            if (report.empty() && s.rowTrimmed(24) == "Press any key to continue:")
                report = s.rowTrimmed(22) + "|" + s.rowTrimmed(23);
        };
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
        const std::string target = s.readFile("OUT.DAT");
        EXPECT_EQ(target.size() % length, 0u) << target.size();
        EXPECT_GT(target.size(), 0u);
        EXPECT_LT(target.size(), size / 2) << "the copy ran on after the cancel";
        EXPECT_TRUE(isKeptStart(target)) << "not the first records not deleted";
        EXPECT_EQ(leftovers(s), 0);
        const std::string transferred = std::to_string(target.size() / length);
        EXPECT_EQ(report, "From DATA.DAT to OUT.DAT|Transfer cancelled: " + transferred +
                              " records transferred.");
        EXPECT_EQ(fs::file_size(s.path("DATA.DAT")), size);
        std::string dataHead(head.size(), '\0');
        std::ifstream(s.path("DATA.DAT"), std::ios::binary)
            .read(dataHead.data(), std::streamsize(head.size()));
        EXPECT_TRUE(dataHead == head);
        // "q" went with the cancel, "x" ended the report, "Z" was typed at the cursor.
        EXPECT_EQ(s.editor->page.row(2), "Z" + record(head, 2, length).substr(1));
        EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
        EXPECT_EQ(s.console.regionTop, 1);
        EXPECT_EQ(s.console.regionBottom, 25);
    }
}

TEST(Transfer, TheEditedPageReachesDataAndTargetAndStaysFlagged) {
    std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").type("X");
    transferTo(s, "OUT.DAT").type("x");
    s.run();
    data[0] = 'X';
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
    EXPECT_EQ(s.readFile("OUT.DAT"), data);
    EXPECT_TRUE(s.editor->page.flag(1));
}

TEST(Transfer, EmptyNameReturnsToEditingAndTouchesNoFile) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::down, 2).press(key::right, 3);
    transferTo(s, "");
    s.run();
    EXPECT_EQ(s.console.cursorRow, 3);
    EXPECT_EQ(s.console.cursorColumn, 4);
    EXPECT_EQ(s.console.regionTop, 1);
    EXPECT_EQ(s.console.regionBottom, 25);
    EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
    EXPECT_EQ(s.row(24).substr(0, 22), "Total records in file:");
    EXPECT_NE(s.row(25).find("^KT=Transfer"), std::string::npos);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(s.path(""))) {
        EXPECT_EQ(entry.path().filename(), "DATA.DAT");
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

TEST(Transfer, BreakAtTheNamePromptEndsWithThePageWritten) {
    std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").type("X").press(key::ctrl('K')).type("T").press(key::ctrl('C'));
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::breakKey);
    data[0] = 'X';
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

TEST(Transfer, AnExistingTargetIsOverwrittenOnlyAfterYes) {
    const std::string data = makeRecords(5, 10);
    const std::string old = "old contents of the target";
    const struct {
        const char* name;
        std::vector<std::string> answer;
        std::string target;
        const char* stored;
    } cases[] = {
        {"N keeps it", {"N"}, old, "N"},
        {"n keeps it", {"n"}, old, "N"},
        {"Y overwrites it", {"Y"}, data, "Y"},
        {"y overwrites it", {"y"}, data, "Y"},
        {"other keys are dropped", {"x", key::f1, key::enter, key::ctrl('Y'), "n"}, old, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.writeFile("OUT.DAT", old);
        s.open("DATA.DAT", "10").press(key::right, 2);
        transferTo(s, "OUT.DAT");
        for (const auto& k : c.answer) s.press(k);
        if (c.target == data) s.type("z");  // the report's key
        s.run();
        EXPECT_EQ(s.readFile("OUT.DAT"), c.target);
        EXPECT_EQ(s.state().recordLengthText, c.stored);
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 3);
        EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
        EXPECT_EQ(s.editor->page.row(1), record(data, 1, 10)) << "no answer key is typed";
    }
}

// The copy is made beside the target as .NAME.recpad-partial and takes the target's name when
// it ends: the file a link names is replaced and the link stays, an old target's permission
// bits stay, and a leftover of a killed copy is replaced as a name, never followed.
TEST(Transfer, TheCopyTakesTheNameOfTheFileTheTargetLeadsToWithItsPermissions) {
    const std::string data = makeRecords(5, 10), old = "old";
    const struct {
        const char* name;
        const char* target;  // typed
        const char* file;    // that it leads to
        fs::perms mode;      // an old target's, or none
        bool link, leftover, leftoverLink;
    } cases[] = {
        {"a new target", "OUT.DAT", "OUT.DAT", fs::perms::none, false, false, false},
        {"an old target", "OUT.DAT", "OUT.DAT", fs::perms(0640), false, false, false},
        {"a link", "LINK.DAT", "SUB/REAL.DAT", fs::perms(0604), true, false, false},
        {"a dangling link", "LINK.DAT", "SUB/REAL.DAT", fs::perms::none, true, false, false},
        {"a leftover", "OUT.DAT", "OUT.DAT", fs::perms(0600), false, true, false},
        {"a link as leftover", "OUT.DAT", "OUT.DAT", fs::perms::none, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.writeFile("OTHER.DAT", old);
        fs::create_directory(s.path("SUB"));
        const bool existed = c.mode != fs::perms::none;
        if (existed) {
            s.writeFile(c.file, old);
            fs::permissions(s.path(c.file), c.mode);
        }
        if (c.link) fs::create_symlink("SUB/REAL.DAT", s.path(c.target));
        const std::string leftover = s.path(".OUT.DAT.recpad-partial");
        if (c.leftoverLink) fs::create_symlink("OTHER.DAT", leftover);
        if (c.leftover && !c.leftoverLink) s.writeFile(".OUT.DAT.recpad-partial", "torn");
        s.open("DATA.DAT", "10");
        transferTo(s, c.target);
        if (existed) s.type("Y");
        s.type("x");
        s.run();
        EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
        EXPECT_EQ(s.readFile(c.file), data);
        const auto mode = fs::status(s.path(c.file)).permissions();
        EXPECT_EQ(mode, existed ? c.mode : fs::perms(0666 & ~umaskNow()));
        EXPECT_EQ(fs::is_symlink(s.path(c.target)), c.link);
        EXPECT_EQ(s.readFile("OTHER.DAT"), old);
        EXPECT_EQ(leftovers(s), 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(s.path("SUB/.REAL.DAT.recpad-partial"))));
    }
}

TEST(Transfer, TheQuestionNamesTheTarget) {
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(5, 10));
    s.writeFile("OUT.DAT", "x");
    s.open("DATA.DAT", "10");
    transferTo(s, "OUT.DAT");
    s.run();
    EXPECT_EQ(s.rowTrimmed(22), "Transfer to file name: OUT.DAT") << s.screen();
    EXPECT_EQ(s.rowTrimmed(23), "Warning! OUT.DAT exists!");
    EXPECT_EQ(s.rowTrimmed(24), "Overwrite it? (Y/N):");
    EXPECT_EQ(s.bells(), 1);
}

TEST(Transfer, AnExistingEmptyTargetIsFilledWithoutAQuestion) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.writeFile("OUT.DAT", "");
    s.open("DATA.DAT", "10");
    transferTo(s, "OUT.DAT");
    s.run();
    EXPECT_EQ(s.readFile("OUT.DAT"), data);
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(s.rowTrimmed(24), "Press any key to continue:") << s.screen();
}

TEST(Transfer, ASecondTransferOverwritesTheFirstTargetAfterTheQuestion) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10");
    transferTo(s, "OUT.DAT").type("x");
    s.press(key::ctrl('Y'));
    transferTo(s, "OUT.DAT").type("y").type("x");
    s.run();
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.readFile("OUT.DAT"), data.substr(10));
    EXPECT_EQ(s.readFile("DATA.DAT"), deleted10 + data.substr(10));
    EXPECT_EQ(s.state().transferredCount, 4);
}

TEST(Transfer, TheDataFileUnderAnotherNameIsNeverEmptied) {
    std::string data = makeRecords(5, 10);
    const struct {
        const char* name;
        std::string target;  // how the data file is named at the prompt
    } cases[] = {{"a relative path", "./DATA.DAT"},
                 {"a symbolic link", "LINK.DAT"},
                 {"a hard link", "HARD.DAT"},
                 {"the absolute path", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        fs::create_symlink("DATA.DAT", s.path("LINK.DAT"));
        fs::create_hard_link(s.path("DATA.DAT"), s.path("HARD.DAT"));
        s.open("DATA.DAT", "10").type("X");
        transferTo(s, c.target.empty() ? s.path("DATA.DAT") : c.target).type("Y");
        ProgramEnd end = s.run();
        EXPECT_EQ(end.kind, ProgramEnd::Kind::error);
        EXPECT_EQ(end.errorNumber, 55);
        std::string expected = data;
        expected[0] = 'X';  // the page was written before the prompt
        EXPECT_EQ(s.readFile("DATA.DAT"), expected);
    }
}

TEST(Transfer, NoToTheDataFileUnderAnotherNameLeavesItAsItWas) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10");
    transferTo(s, "./DATA.DAT").type("N");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
    EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
}

// Runs the scenario in a child process whose files may not grow beyond `limit` bytes, and
// brings back how it ended and the screen as it stood at that moment.
struct LimitedRun {
    int kind = -1;
    int errorNumber = 0;
    std::array<std::string, 25> rows;
    int status = -1;
};

LimitedRun runWithFileSizeLimit(Scenario& s, rlim_t limit) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
        ProgramEnd end;
        try {
            runProgram(*s.editor);
        } catch (const ProgramEnd& e) {
            end = e;
        }
        RecordFile::closeAll();
        std::string out =
            std::to_string(int(end.kind)) + " " + std::to_string(end.errorNumber) + "\n";
        for (int row = 1; row <= 25; ++row) out += s.row(row);
        for (std::size_t done = 0; done < out.size();) {
            ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) _exit(2);
            done += std::size_t(n);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, std::size_t(n));
    close(fds[0]);
    LimitedRun result;
    waitpid(pid, &result.status, 0);
    std::size_t header = in.find('\n');
    if (header == std::string::npos || in.size() != header + 1 + 25 * 80) return result;
    std::sscanf(in.c_str(), "%d %d", &result.kind, &result.errorNumber);
    for (int row = 0; row < 25; ++row)
        result.rows[std::size_t(row)] = in.substr(header + 1 + std::size_t(row) * 80, 80);
    return result;
}

std::string screenOf(const LimitedRun& run) {
    std::string text;
    for (const auto& row : run.rows) text += trimmed(row) + "\n";
    return text;
}

// The progress number is overwritten as the copy goes on and the report clears it, so it is
// read at a failing write: every record but the last is marked deleted, and the target may not
// grow at all, so the copy fails on the last record, after the last progress number was shown.
TEST(Transfer, ProgressShowsEveryTenthRecordAtColumn41) {
    const struct {
        int records;
        const char* progress;  // columns 41-44 of row 24
    } cases[] = {{9, "    "}, {15, " 10 "}, {25, " 20 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        std::string data;
        for (int n = 1; n < c.records; ++n) data += deleted10;
        data += "last recd.";
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10");
        transferTo(s, "OUT.DAT");
        LimitedRun run = runWithFileSizeLimit(s, 0);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_EQ(run.kind, int(ProgramEnd::Kind::error));
        EXPECT_EQ(run.errorNumber, 61);
        EXPECT_EQ(trimmed(run.rows[22]), "From DATA.DAT to OUT.DAT") << screenOf(run);
        std::string count = " " + std::to_string(c.records) + " records.  Transferring record #: ";
        EXPECT_EQ(run.rows[23].substr(0, count.size()), count);
        EXPECT_EQ(run.rows[23].substr(count.size(), 40 - count.size()),
                  std::string(40 - count.size(), ' '));
        EXPECT_EQ(run.rows[23].substr(40, 4), c.progress);
        EXPECT_EQ(trimmed(run.rows[23].substr(44)), "");
        EXPECT_EQ(s.readFile("OUT.DAT"), "");
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
    }
}

// A disk that fills in the middle of a long copy stops it there: the progress number stands at
// column 41 as the last tenth record before the failure, and the target holds the records up to
// about there, whole.
TEST(Transfer, ProgressGoesOnDuringALongCopyUntilTheDiskIsFull) {
    const int length = 2048, count = 3000;
    const std::string data = makeRecords(count, length);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "2048");
    transferTo(s, "OUT.DAT");
    LimitedRun run = runWithFileSizeLimit(s, 2 * 1024 * 1024 + 1000);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.errorNumber, 61);
    const std::string row = run.rows[23];
    EXPECT_EQ(row.substr(0, 40), " 3000 records.  Transferring record #:  ") << screenOf(run);
    const int shown = std::atoi(row.c_str() + 40);
    EXPECT_EQ(row.substr(40, 1), " ");
    EXPECT_EQ(trimmed(row.substr(40)), " " + std::to_string(shown));
    EXPECT_EQ(shown % 10, 0);
    EXPECT_GE(shown, 10);
    EXPECT_LT(shown, count);
    const std::string target = s.readFile("OUT.DAT");
    EXPECT_EQ(target.size() % length, 0u);
    EXPECT_GE(target.size(), std::size_t(length));
    EXPECT_LE(target.size(), std::size_t(shown + 10) * length);
    EXPECT_TRUE(target == data.substr(0, target.size()));
}

// A billion records or more: the count's tenth digit pushes the label a column on, and the
// progress number keeps behind "record" as it does for fewer.
TEST(Transfer, WithABillionRecordsTheProgressNumberLeavesTheLabelWhole) {
    Scenario s;
    const std::string why = support::makeSparseFile(s.path("DATA.DAT"), 1000000000);
    if (!why.empty()) GTEST_SKIP() << why;
    s.open("DATA.DAT", "1");
    transferTo(s, "OUT.DAT");
    std::string row;
    typeOnceProgressShows(s.console, {key::esc, "x"});
    s.console.terminal.takeWaitingInput = [&,
                                           give = s.console.terminal.takeWaitingInput](Console& c) {
        if (row.empty() && c.rowText(24).find_first_of("123456789", 12) != std::string::npos)
            row = c.rowText(24);
        give(c);
    };
    s.run();
    const std::string label = " 1000000000 records.  Transferring record";
    EXPECT_EQ(row.substr(0, label.size() + 1), label + " ") << row;
    EXPECT_GT(std::atoi(row.c_str() + label.size()), 0) << row;
}

TEST(Transfer, AfterTheQuestionTheFromLineContinuesTheQuestionsRow) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.writeFile("OUT.DAT", "old");
    s.open("DATA.DAT", "10");
    transferTo(s, "OUT.DAT").type("Y");
    LimitedRun run = runWithFileSizeLimit(s, 0);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.errorNumber, 61);
    EXPECT_EQ(trimmed(run.rows[21]), "Warning! OUT.DAT exists!") << screenOf(run);
    EXPECT_EQ(trimmed(run.rows[22]), "Overwrite it? (Y/N): From DATA.DAT to OUT.DAT");
    EXPECT_EQ(trimmed(run.rows[23]), " 5 records.  Transferring record #:");
}

TEST(Transfer, AFullDiskEndsWithError61AndWholeRecordsInTheTarget) {
    const std::string data = makeRecords(100000, 10);
    const rlim_t limit = 500005;  // room for 50000 records and half of the next
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10");
    transferTo(s, "OUT.DAT");
    LimitedRun run = runWithFileSizeLimit(s, limit);
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
    EXPECT_EQ(run.kind, int(ProgramEnd::Kind::error));
    EXPECT_EQ(run.errorNumber, 61);
    // Every record that fitted stays: an emptied or cut-back target is no success either.
    const std::string target = s.readFile("OUT.DAT");
    EXPECT_EQ(target.size(), limit / 10 * 10) << target.size();
    EXPECT_EQ(target, data.substr(0, target.size()));
    EXPECT_EQ(leftovers(s), 0);
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

}  // namespace
}  // namespace recpad::test
