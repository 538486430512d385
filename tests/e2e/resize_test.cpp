// The terminal resized under recpad at each kind of wait: too small, the notice in place of
// the screen while keys go on working; large enough again, exactly the screen that a session
// never resized shows after the same keys.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/machine.h"

namespace recpad::e2e {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> rowsOf(const PtySession& s) {
    std::vector<std::string> rows;
    for (int r = 1; r <= s.rows(); ++r) rows.push_back(s.rowText(r));
    return rows;
}

testing::AssertionResult showsNotice(PtySession& s, int columns, int rows) {
    const std::string sizes = std::to_string(columns) + " x " + std::to_string(rows);
    return s.waitFor(
        [&] {
            const std::string screen = s.screenText();
            return screen.find("80 x 25") != std::string::npos &&
                   screen.find(sizes) != std::string::npos &&
                   screen.find("File:") == std::string::npos && !s.cursor().visible;
        },
        "the notice naming 80 x 25 and " + sizes);
}

testing::AssertionResult sameCursor(const PtySession& a, const PtySession& b) {
    CursorState x = a.cursor(), y = b.cursor();
    if (x.row == y.row && x.column == y.column && x.visible == y.visible && x.shape == y.shape)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "cursor at " << x.row << "," << x.column << (x.visible ? " shown" : " hidden")
           << " shape " << x.shape << ", expected " << y.row << "," << y.column
           << (y.visible ? " shown" : " hidden") << " shape " << y.shape;
}

const std::string namePrompt = "Name of file to edit (CTRL-C to exit):";

// One step of the way to the wait under test: keys, then a text the screen must show.
struct Step {
    std::string keys;
    std::string shows;
};

const std::vector<Step> toEditor = {
    {"", namePrompt}, {"DATA.DAT\r", "Record length"}, {"10\r", "File: DATA.DAT"}};

std::vector<Step> then(std::vector<Step> steps, const Step& more) {
    steps.push_back(more);
    return steps;
}

struct Case {
    const char* where;
    std::vector<Step> reach;
    std::string whileSmall;  // typed while the notice shows
    std::string settled;     // shown once those keys have done their work
    std::string afterwards;  // typed once the size is back, to see the state goes on
    std::string finally;
};

const Case cases[] = {
    {"the first dialogue",
     {{"", namePrompt}, {"DA", namePrompt + " DA"}},
     "TA.DAT",
     namePrompt + " DATA.DAT",
     "\r",
     "Record length"},
    {"the record-length prompt",
     {{"", namePrompt}, {"DATA.DAT\r", "Record length"}},
     "1"
     "0",
     "C to compute): 10",
     "\r",
     "File: DATA.DAT"},
    {"the editing screen", toEditor, "XY\x1b[BZQ", "R2ZQ", "\x1b[6~", "R21:"},
    {"the jump prompt, in insert mode", then(toEditor, {"\n", "Jump to record #:"}),
     "5\x1b[H\x1b[2~1", "Jump to record #: 15", "\r", "Current record #:   15"},
    {"a transfer and its report", toEditor, "\x0bTOUT.DAT\rxAB", "AB:", "\x1b[6~", "R21:"},
};

void reach(PtySession& s, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        s.sendKeys(step.keys);
        ASSERT_TRUE(shows(s, step.shows));
    }
}

TEST(Resize, TooSmallShowsTheNoticeAndBackShowsExactlyTheScreenWithEveryKeyApplied) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TestDirectory refDir, dir;
        for (const TestDirectory* d : {&refDir, &dir}) d->write("DATA.DAT", records(1, 30, 10));

        PtySession reference(refDir.launch());
        ASSERT_NO_FATAL_FAILURE(reach(reference, c.reach));
        reference.sendKeys(c.whileSmall);
        ASSERT_TRUE(shows(reference, c.settled));

        PtySession s(dir.launch());
        ASSERT_NO_FATAL_FAILURE(reach(s, c.reach));
        s.resize(40, 10);
        ASSERT_TRUE(showsNotice(s, 40, 10));
        s.sendKeys(c.whileSmall);

        s.resize(80, 25);
        EXPECT_TRUE(s.waitForScreen(rowsOf(reference)));
        EXPECT_TRUE(sameCursor(s, reference));
        s.resize(200, 60);
        EXPECT_TRUE(s.waitForScreen(rowsOf(reference))) << "the screen at the top left";
        EXPECT_TRUE(sameCursor(s, reference));
        s.resize(80, 25);

        for (PtySession* p : {&reference, &s}) p->sendKeys(c.afterwards);
        ASSERT_TRUE(shows(reference, c.finally));
        EXPECT_TRUE(s.waitForScreen(rowsOf(reference)));
        EXPECT_TRUE(sameCursor(s, reference));
        EXPECT_EQ(s.bells(), reference.bells());
        s.sendSignal(SIGTERM);
        EXPECT_TRUE(endedBySignal(s.waitForExit(), SIGTERM));
        EXPECT_TRUE(s.terminalRestored());
    }
}

// Resizes between keys, as a window being dragged gives them: every key still counts once.
TEST(Resize, ManyResizesBetweenKeysLoseNoKey) {
    TestDirectory refDir, dir;
    for (const TestDirectory* d : {&refDir, &dir}) d->write("DATA.DAT", records(1, 30, 10));
    const std::string keys = "The quick brown fox jumps over the lazy dog 0123456789";
    const std::pair<int, int> sizes[] = {{40, 10}, {200, 60}, {80, 25}, {79, 24}, {120, 30}};

    PtySession reference(refDir.launch());
    ASSERT_NO_FATAL_FAILURE(reach(reference, toEditor));
    reference.sendKeys(keys);
    ASSERT_TRUE(shows(reference, "6789klmnop"));

    PtySession s(dir.launch());
    ASSERT_NO_FATAL_FAILURE(reach(s, toEditor));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto [columns, rows] = sizes[i % std::size(sizes)];
        s.resize(columns, rows);
        s.sendKeys(keys.substr(i, 1));
    }
    s.resize(80, 25);
    EXPECT_TRUE(s.waitForScreen(rowsOf(reference)));
    EXPECT_TRUE(sameCursor(s, reference));
    s.sendKeys(key::ctrlK + "D");
    reference.sendKeys(key::ctrlK + "D");
    EXPECT_TRUE(s.waitForExit().has_value());
    EXPECT_TRUE(reference.waitForExit().has_value());
    EXPECT_EQ(dir.read("DATA.DAT"), refDir.read("DATA.DAT"));
}

// However narrow, the notice keeps each size whole and within the width.
TEST(Resize, TheNoticeFitsEveryTooSmallSize) {
    const std::pair<int, int> sizes[] = {{79, 25}, {80, 24}, {40, 10}, {24, 6}, {13, 4}};
    PtySession s(PtySession::recpad());
    ASSERT_TRUE(s.waitForText(10, namePrompt));
    for (auto [columns, rows] : sizes) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        s.resize(columns, rows);
        EXPECT_TRUE(showsNotice(s, columns, rows));
        EXPECT_NE(s.screenText().find("recpad needs"), std::string::npos);
    }
    s.resize(80, 25);
    EXPECT_TRUE(s.waitForText(10, namePrompt));
}

// A transfer long enough to be running throughout: 2,147,483,647 one-byte records of a sparse
// file, copied to /dev/null so that nothing takes room.
TEST(Resize, DuringATransferTheNoticeThenTheTransferScreenAgain) {
    TestDirectory dir;
    const std::string why = support::makeSparseFile(dir.file("BIG.DAT"), 2147483647u);
    if (!why.empty()) GTEST_SKIP() << why;
    PtySession s(dir.launch());
    ASSERT_NO_FATAL_FAILURE(reach(s, {{"", namePrompt},
                                      {"BIG.DAT\r", "Record length"},
                                      {"1\r", "File: BIG.DAT"},
                                      {key::ctrlK + "T/dev/null\r", "From BIG.DAT to /dev/null"}}));
    // The progress number keeps behind "record", over the end of this long a count line.
    const std::string counting = " 2147483647 records.  Transferring record";
    auto progress = [&] {
        const std::string row = s.rowText(24);
        if (row.rfind(counting, 0) != 0 || row.size() <= counting.size()) return 0L;
        return std::stol(row.substr(counting.size()));
    };
    ASSERT_TRUE(s.waitFor([&] { return progress() > 0; }, "a progress number"));
    std::vector<std::string> before = rowsOf(s);
    long seen = progress();

    s.resize(40, 10);
    ASSERT_TRUE(showsNotice(s, 40, 10));
    s.sendKeys("x");  // answers the report later: typed ahead, not lost
    for (auto [columns, rows] : {std::pair{80, 25}, std::pair{200, 60}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        s.resize(columns, rows);
        EXPECT_TRUE(s.waitFor(
            [&] {
                for (int r = 1; r <= rows; ++r) {
                    std::string want = r <= 25 ? before[std::size_t(r - 1)] : "";
                    if (r != 24 && s.rowText(r) != want) return false;
                }
                return progress() > seen;
            },
            "the transfer's screen, its count gone on"));
        seen = progress();
    }
    s.sendSignal(SIGTERM);
    EXPECT_TRUE(endedBySignal(s.waitForExit(std::chrono::milliseconds(10000)), SIGTERM));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(fs::file_size(dir.file("BIG.DAT")), 2147483647u);
}

}  // namespace
}  // namespace recpad::e2e
