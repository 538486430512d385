// Another program replaces or removes the data file while it is edited. A write would then go
// into the old file, which no name leads to any more: every write is refused as a wrong length
// is, and so is Ctrl-B, which would open another file or none; Ctrl-K Q still ends, and the
// transfer still copies the open file, edits and all. A name that leads to no file when the
// record length is given is refused as at the name prompt. No file is ever made anew.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/screen_layout.h"
#include "moves.h"

namespace recpad::test {
namespace {

constexpr int length = 10, count = 45;

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

// The script in stages: each stage's keys are queued once the keys before them are all read,
// and its check runs when the program waits for more.
struct Stage {
    Keys keys;
    std::function<void()> check;
};

void runStages(Scenario& s, std::vector<Stage>& stages) {
    std::size_t next = 0;
    s.console.beforePoll = [&] {
        while (s.console.pendingKeys.empty() && next < stages.size()) {
            if (next > 0 && stages[next - 1].check) stages[next - 1].check();
            for (const std::string& k : stages[next].keys) s.console.pendingKeys.push_back(k);
            ++next;
        }
    };
    s.run();
    s.console.beforePoll = nullptr;
    if (next > 0 && next == stages.size() && stages[next - 1].check) stages[next - 1].check();
}

struct Vanishing {
    const char* what;
    std::function<void(Scenario&)> act;
    const char* message;
};

const Vanishing vanishings[] = {
    {"replaced by a rename",
     [](Scenario& s) { std::rename(s.path("NEW.DAT").c_str(), s.path("DATA.DAT").c_str()); },
     "FILE REPLACED"},
    {"removed", [](Scenario& s) { ::unlink(s.path("DATA.DAT").c_str()); }, "FILE REMOVED"},
};

// Each key a byte of the text.
Keys typed(std::string_view text) {
    Keys k;
    for (char c : text) k.emplace_back(1, c);
    return k;
}

// Refused as a wrong length is: one bell more, the message, the window and the cursor as they
// were.
struct Refusal {
    Scenario& s;
    const char* message;
    int bells = 0;

    std::function<void()> expect(const char* after, int top, int row, int column) {
        return [this, after, top, row, column] {
            SCOPED_TRACE(after);
            EXPECT_EQ(s.bells(), bells + 1);
            bells = s.bells();
            EXPECT_EQ(messageField(s), padded(message, messageWidth));
            EXPECT_EQ(s.state().topRecord, top);
            EXPECT_EQ(s.console.cursorRow, row);
            EXPECT_EQ(s.console.cursorColumn, column);
        };
    }
};

TEST(VanishedFile, EveryWriteIsRefusedAndTheTransferRescuesTheEdits) {
    const std::string data = makeRecords(count, length), replacement(count * length, 'n');
    for (const Vanishing& v : vanishings) {
        SCOPED_TRACE(v.what);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.writeFile("NEW.DAT", replacement);
        s.open("DATA.DAT", std::to_string(length));
        // Record 1 edited and written by a page move before the file goes; record 2 after.
        s.type("A").press(key::pgDn).press(key::pgUp).press(key::down).press(key::home).type("B");
        Refusal refusal{s, v.message};
        std::vector<Stage> stages = {
            {{}, [&] { v.act(s), refusal.bells = s.bells(); }},
            {{key::pgDn}, refusal.expect("PgDn", 1, 2, 2)},
            {{key::ctrlPgDn}, refusal.expect("Ctrl-PgDn", 1, 2, 2)},
            {seq({{key::ctrl('J')}, typed("30"), {key::enter}}), refusal.expect("a jump", 1, 2, 2)},
            {{key::ctrl('K'), "D"}, refusal.expect("Ctrl-K D", 1, 2, 2)},
            // Record 1 leaves unmodified, so nothing is written and the window moves; then the
            // edited record 2 would leave.
            {seq({rep(key::down, 19)}), [&] { EXPECT_EQ(s.state().topRecord, 2); }},
            {{key::down}, refusal.expect("a line down", 2, 20, 2)},
            {seq({{key::ctrl('K'), "T"}, typed("RESCUE.DAT"), {key::enter, "x"}}),
             [&] { EXPECT_EQ(s.state().transferredCount, count); }},
            {{key::ctrl('K'), "Q"}, nullptr},
        };
        runStages(s, stages);
        std::string edited = data;
        edited[0] = 'A';
        edited[length] = 'B';
        EXPECT_EQ(s.readFile("RESCUE.DAT"), edited);
        if (std::string(v.message) == "FILE REPLACED")
            EXPECT_EQ(s.readFile("DATA.DAT"), replacement);
        else
            EXPECT_FALSE(s.exists("DATA.DAT")) << "nothing created under the name";
    }
}

// An undo or redo of a change on another page brings that page into the window, writing this one
// first.
TEST(VanishedFile, ARedoThatWouldWriteThePageIsRefused) {
    const std::string data = makeRecords(count, length);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", std::to_string(length));
    s.type("A").press(key::pgDn).type("C");
    Refusal refusal{s, "FILE REMOVED"};
    // Undoing C and then A takes the window back to record 1 with nothing to write; redoing A
    // leaves record 1 to be written when the redo of C would take the window to record 21.
    std::vector<Stage> stages = {
        {{}, [&] { ::unlink(s.path("DATA.DAT").c_str()), refusal.bells = s.bells(); }},
        {{key::ctrl('U'), key::ctrl('U')}, [&] { EXPECT_EQ(s.state().topRecord, 1); }},
        {{key::ctrl('Q'), "U", key::ctrl('Q'), "U"}, refusal.expect("the redo", 1, 1, 1)},
        {{key::ctrl('K'), "Q"}, nullptr},
    };
    runStages(s, stages);
    EXPECT_EQ(s.editor->page.row(1), "A" + record(data, 1, length).substr(1));
    EXPECT_EQ(s.editor->history.redoable(), 1u);
}

// Ctrl-B would open whatever the name leads to now, or (until it was refused) make an empty file
// under it: refused, the page kept with its edit, nothing made under the name.
TEST(VanishedFile, CtrlBIsRefusedAndKeepsThePage) {
    const std::string data = makeRecords(count, length), replacement(count * length, 'n');
    for (const Vanishing& v : vanishings) {
        for (const bool armed : {false, true}) {
            SCOPED_TRACE(std::string(v.what) + (armed ? ", after Ctrl-P" : ""));
            Scenario s;
            s.writeFile("DATA.DAT", data);
            s.writeFile("NEW.DAT", replacement);
            s.open("DATA.DAT", std::to_string(length)).press(key::down).type("A");
            Refusal refusal{s, v.message};
            Keys ctrlB = armed ? Keys{key::ctrl('P'), key::ctrl('B')} : Keys{key::ctrl('B')};
            std::vector<Stage> stages = {
                {{}, [&] { v.act(s), refusal.bells = s.bells(); }},
                {ctrlB,
                 [&, refused = refusal.expect("Ctrl-B", 1, 2, 2)] {
                     refused();
                     EXPECT_TRUE(s.editor->dataFile.isOpen());
                 }},
                {{}, nullptr},  // the check above runs while the program still waits
            };
            runStages(s, stages);
            EXPECT_EQ(s.editor->page.row(2), "A" + record(data, 2, length).substr(1));
            EXPECT_EQ(s.state().literalNext, armed ? 1 : 0) << "Ctrl-B typed nothing";
            if (std::string(v.message) == "FILE REPLACED")
                EXPECT_EQ(s.readFile("DATA.DAT"), replacement);
            else
                EXPECT_FALSE(s.exists("DATA.DAT")) << "nothing created under the name";
        }
    }
}

// Removed (or emptied) between the name and the length, or after Ctrl-B: "No such file." and
// the name question again, as for any missing name; nothing is made under the name.
TEST(VanishedFile, ANameThatNoLongerLeadsToAFileIsAskedAgain) {
    const std::string data = makeRecords(count, length);
    const struct {
        const char* what;
        Keys before;  // after the name is accepted
        bool emptied;
        bool readOnly;
    } cases[] = {
        {"removed before the length", {}, false, false},
        {"removed before the length, read only", {}, false, true},
        {"emptied before the length", {}, true, false},
        {"removed after Ctrl-B", seq({typed(std::to_string(length)), {key::enter, key::ctrl('B')}}),
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.editor->readOnly = c.readOnly;
        s.writeFile("DATA.DAT", data);
        s.writeFile("OTHER.DAT", data);
        const auto vanish = [&] {
            if (c.emptied)
                s.writeFile("DATA.DAT", "");
            else
                ::unlink(s.path("DATA.DAT").c_str());
        };
        int bells = 0;
        std::vector<Stage> stages = {
            {seq({typed("DATA.DAT"), {key::enter}, c.before}),
             [&] { vanish(), bells = s.bells(); }},
            {seq({typed(std::to_string(length)), {key::enter}}),
             [&] {
                 EXPECT_EQ(s.bells(), bells + 1);
                 EXPECT_EQ(s.rowTrimmed(s.console.cursorRow - 1), "No such file.") << s.screen();
                 EXPECT_EQ(s.rowTrimmed(s.console.cursorRow),
                           "Name of file to edit (CTRL-C to exit):");
                 EXPECT_FALSE(s.editor->dataFile.isOpen());
             }},
            {seq({typed("OTHER.DAT"), {key::enter}, typed("5"), {key::enter}}), nullptr},
        };
        runStages(s, stages);
        EXPECT_EQ(s.state().fileName, "OTHER.DAT");
        EXPECT_EQ(s.state().recordCount, count * length / 5) << s.screen();
        if (c.emptied)
            EXPECT_EQ(s.readFile("DATA.DAT"), "");
        else
            EXPECT_FALSE(s.exists("DATA.DAT")) << "nothing created under the name";
    }
}

}  // namespace
}  // namespace recpad::test
