// Hostile bytes and names through the real program: records and names holding terminal
// controls reach the terminal only as glyphs, unknown sequences typed at the editing screen
// change no byte, and names a shell would split or run open exactly the file of that name.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "../fuzz/input_checks.h"
#include "e2e_support.h"
#include "pty_session.h"
#include "tests/support/display_codes.h"
#include "text/glyphs.h"

namespace recpad::e2e {
namespace {

// --- The program's own sequences ----------------------------------------------------------

bool isDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The sequences recpad itself sends, and nothing else: cursor moves, its colour settings, the
// full clear right after an attribute reset or the hidden cursor, cursor visibility and shape,
// the alternate screen and autowrap.
bool ownSequence(std::string_view params, std::string_view intermediates, char final,
                 std::string_view before) {
    if (final == 'H') {
        std::size_t semicolon = params.find(';');
        if (params.empty()) return intermediates.empty();
        if (semicolon == std::string_view::npos) return isDigits(params);
        return isDigits(params.substr(0, semicolon)) && isDigits(params.substr(semicolon + 1));
    }
    if (final == 'm') {
        if (params == "0") return true;
        std::string_view rest = params.substr(0, 2) == "0;" ? params.substr(2) : "x";
        if (rest.substr(0, 2) == "5;") rest.remove_prefix(2);
        std::size_t semicolon = rest.find(';');
        return semicolon != std::string_view::npos && isDigits(rest.substr(0, semicolon)) &&
               isDigits(rest.substr(semicolon + 1));
    }
    if (final == 'J')
        return params == "2" && (before.ends_with("\x1b[0m") || before.ends_with("\x1b[?25l"));
    // Leaving the alternate screen only as the last step of the restore.
    if (final == 'l' && params == "?1049") return before.ends_with("\x1b[?7h");
    // The mouse and focus reports: saved and switched off at the start, put back at the end.
    if (params == "?1000;1002;1003;1004;1005;1006;1015;9")
        return final == 's' || final == 'l' || (final == 'r' && before.ends_with("\x1b[?1049l"));
    if (final == 'h' || final == 'l') return params == "?25" || params == "?1049" || params == "?7";
    if (final == 'q') return intermediates == " " && (params == "0" || params == "6");
    return false;
}

// Scans the raw bytes: each Esc begins one of recpad's own sequences, BEL is the only other
// control, the rest is UTF-8 holding no C1 control (U+0080-U+009F).
testing::AssertionResult onlyProgramSequences(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        auto fail = [&](const char* what) {
            std::size_t from = i < 24 ? 0 : i - 24;
            return testing::AssertionFailure()
                   << what << " at byte " << i << ", near:"
                   << checks::hex(
                          bytes.substr(from, std::min<std::size_t>(48, bytes.size() - from)));
        };
        if (b == 0x1B) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return fail("Esc not starting a CSI");
            std::size_t j = i + 2, paramsEnd, intermediatesEnd;
            while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F) ++j;
            paramsEnd = j;
            while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) ++j;
            intermediatesEnd = j;
            if (j >= bytes.size()) return fail("a cut-off sequence");
            if (!ownSequence(bytes.substr(i + 2, paramsEnd - i - 2),
                             bytes.substr(paramsEnd, intermediatesEnd - paramsEnd), bytes[j],
                             bytes.substr(0, i)))
                return fail("a sequence recpad does not send");
            i = j;
        } else if (b == 0x7F || (b < 0x20 && b != 0x07)) {
            return fail("a raw control byte");
        } else if (b >= 0x80) {
            std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
            if (length == 0 || i + length > bytes.size()) return fail("not UTF-8");
            char32_t c = b & (0x7F >> length);
            for (std::size_t j = 1; j < length; ++j) {
                auto next = static_cast<unsigned char>(bytes[i + j]);
                if ((next & 0xC0) != 0x80) return fail("not UTF-8");
                c = (c << 6) | (next & 0x3F);
            }
            if (c >= 0x80 && c <= 0x9F) return fail("a C1 control in UTF-8");
            i += length - 1;
        }
    }
    return testing::AssertionSuccess();
}

// The scan itself: the program's own output passes, each injected form is caught.
TEST(HostileInput, TheScanTellsInjectedSequencesFromTheProgramsOwn) {
    const std::string own =
        "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J\x1b[1;1Hab\x1b[3H\x1b[0;30;47mc"
        "\x1b[0;5;91;44md\x1b[0m\x1b[0 q\x1b[6 q\x1b[?25h\x1b[?25l\x07\u2190\u00a2";
    EXPECT_TRUE(onlyProgramSequences(own));
    const std::string injected[] = {"x\x1b[2J",
                                    "\x1b]52;c;eA==\x07",
                                    "\x1b]0;t\x07",
                                    "\x1b[6n",
                                    "\x9b"
                                    "2J",
                                    "\xc2\x9b",
                                    "\xc2\x9d",
                                    "\x1b"
                                    "c",
                                    "\x1bP+q\x1b\\",
                                    "\x0e",
                                    "\x1b[?1049l"};
    for (const std::string& bytes : injected)
        EXPECT_FALSE(onlyProgramSequences(own + bytes)) << checks::hex(bytes);
}

// What the window shows for a record byte: the display code of a control the console acts
// on, then that code's glyph.
std::string shownGlyphs(std::string_view record) {
    std::string out;
    for (char c : record.substr(0, 80))
        out += glyphUtf8(support::displayCode(static_cast<unsigned char>(c)));
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// --- Records ------------------------------------------------------------------------------

const std::vector<std::string> hostileRecords = {
    "clear \x1b[2J here",
    "clipboard \x1b]52;c;cm0gLXJmIH4K\x07 here",
    "title \x1b]0;owned\x07 here",
    "report \x1b[6n here",
    "C1 CSI \x9b"
    "2J here",
    "C1 OSC \x9d"
    "0;owned\x9c here",
    "string \x1bP+q544e\x1b\\ here",
    "screen \x1b[?1049l\x1b[?25l here",
    "reset \x1b"
    "c here",
    "bell \x07\x07 shift \x0e\x0f",
};

std::string fitted(const std::string& text, std::size_t length) {
    std::string record = text.substr(0, length);
    record.resize(length, '.');
    return record;
}

TEST(HostileInput, ControlsInRecordsReachTheTerminalOnlyAsGlyphs) {
    constexpr std::size_t length = 60;
    TestDirectory dir;
    std::string data;
    for (const std::string& text : hostileRecords) data += fitted(text, length);
    dir.write("EVIL.DAT", data);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "EVIL.DAT", "60"));
    for (std::size_t i = 0; i < hostileRecords.size(); ++i) {
        SCOPED_TRACE(checks::hex(hostileRecords[i]));
        const std::string want = shownGlyphs(fitted(hostileRecords[i], length));
        EXPECT_TRUE(s.waitFor([&] { return s.rowText(int(i) + 1) == want; }, want));
    }
    EXPECT_EQ(s.cellGlyph(1, 7), U'\u2190') << "Esc shows as its arrow";
    EXPECT_EQ(s.cellGlyph(5, 8), U'\u00A2') << "0x9B shows as the cent sign";
    EXPECT_EQ(s.cellGlyph(6, 8), U'\u00A5') << "0x9D shows as the yen sign";
    EXPECT_EQ(s.cellGlyph(10, 6), U'\u00E7') << "BEL shows as its display code 135";
    EXPECT_EQ(s.bells(), 0);
    EXPECT_TRUE(s.alternateScreen()) << "no record left the alternate screen";
    EXPECT_TRUE(s.cursor().visible) << "no record hid the cursor";

    // Esc typed into the last record after Ctrl-P, each alone so that it is a key of its own,
    // reaches the file as the byte and the terminal only as its glyph.
    for (int i = 0; i < 9; ++i) s.sendKeys(key::down);
    ASSERT_TRUE(shows(s, "Current record #:   10"));
    std::string typed;
    for (const char* after : {"[2J", "]0;t", "[6n"}) {
        s.sendKeys("\x10\x1b");
        typed += "\x1b";
        const std::size_t at = typed.size();
        ASSERT_TRUE(
            s.waitFor([&] { return s.cellGlyph(10, int(at)) == U'\u2190'; }, "a typed Esc"));
        s.sendKeys(after);
        typed += after;
    }
    std::string last = fitted(hostileRecords.back(), length).replace(0, typed.size(), typed);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(10) == shownGlyphs(last); }, shownGlyphs(last)));
    EXPECT_TRUE(finishWithSave(s));
    EXPECT_TRUE(onlyProgramSequences(s.rawOutput()));
    std::string written = data;
    written.replace(9 * length, length, last);
    EXPECT_EQ(dir.read("EVIL.DAT"), written);
}

// --- Names ------------------------------------------------------------------------------

// A name can hold 0x9B and 0x9D (typed as their glyphs) and the rest of any sequence; a typed
// Esc or raw C1 byte never enters it.
TEST(HostileInput, ControlsInNamesReachTheTerminalOnlyAsGlyphs) {
    const struct {
        const char* typed;
        const char* file;  // the name as the system sees it
        const char* shown;
    } cases[] = {
        {"\u00a2[2J\u00a5]0;t.dat", "\u00a2[2J\u00a5]0;t.dat", "File: \u00a2[2J\u00a5]0;t.dat"},
        {"x\x1b[2Jy.dat", "xy.dat", "File: xy.dat"},  // an unknown sequence vanishes
        {"p\x9b"
         "6nq.dat",
         "p6nq.dat", "File: p6nq.dat"},  // and so does a raw C1 byte
        // BEL's glyph is typed as byte 7, part of the name; printed, the byte rings.
        {"]52;c;eA==\u2022.dat", "]52;c;eA==\a.dat", "File: ]52;c;eA==.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestDirectory dir;
        dir.write(c.file, std::string(30, 'n'));
        PtySession s(dir.launch());
        ASSERT_TRUE(shows(s, "Name of file to edit"));
        s.sendKeys(std::string(c.typed) + "\r");
        ASSERT_TRUE(shows(s, "Record length"));
        s.sendKeys("10\r");
        ASSERT_TRUE(shows(s, c.shown));
        // The target of a transfer is shown too: in the question and in the report.
        s.sendKeys(key::ctrlK + "T" + c.typed + "\r");
        ASSERT_TRUE(shows(s, "Overwrite it? (Y/N):"));
        s.sendKeys("n");
        ASSERT_TRUE(shows(s, c.shown));
        EXPECT_TRUE(finishWithSave(s));
        EXPECT_TRUE(onlyProgramSequences(s.rawOutput()));
        EXPECT_EQ(dir.contents(),
                  (std::map<std::string, std::string>{{c.file, std::string(30, 'n')}}));
    }
}

// Names a shell would split, expand or run: each opens the file of exactly that name, the
// other files stay as they were and nothing new appears.
TEST(HostileInput, NamesAShellWouldReadDifferentlyOpenExactlyThatFile) {
    const std::vector<std::string> names = {
        "my data.dat",
        " both ends ",
        "it's.dat",
        "say \"hi\".dat",
        "$(touch pwned)",
        "`touch pwned`",
        "; rm x",
        "a|b>c&d",
        "-rf",
        "$HOME",
        "~",
        "d\u00e4t\u00e4 \u00e9.dat",
        "back\\slash",
        "semi;colon'\"",
    };
    TestDirectory dir;
    std::map<std::string, std::string> files = {
        {"x", "keep x"}, {"my", "keep my"}, {"data.dat", "keep data"}, {"a", "keep a"}};
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string record = "file " + std::to_string(i) + ":";
        record.resize(10, '.');
        files[names[i]] = record + record;
    }
    for (const auto& [name, bytes] : files) dir.write(name, bytes);

    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE("[" + names[i] + "]");
        PtySession s(dir.launch());
        ASSERT_TRUE(shows(s, "Name of file to edit"));
        s.sendKeys(names[i] + "\r");
        ASSERT_TRUE(shows(s, "Record length"));
        s.sendKeys("10\r");
        std::string shown = "File: " + names[i];
        shown.erase(shown.find_last_not_of(' ') + 1);
        ASSERT_TRUE(s.waitFor([&] { return s.rowText(22) == shown; }, shown));
        EXPECT_EQ(s.rowText(1), files[names[i]].substr(0, 10));
        s.sendKeys("#");
        ASSERT_TRUE(s.waitFor([&] { return s.rowText(1)[0] == '#'; }, "the edit"));
        EXPECT_TRUE(finishWithSave(s));
        files[names[i]][0] = '#';
        EXPECT_EQ(dir.contents(), files) << "exactly that file changed, nothing else appeared";
    }

    // As a transfer's target, such a name is created as it is.
    PtySession s(dir.launch());
    ASSERT_TRUE(shows(s, "Name of file to edit"));
    s.sendKeys("x\r2\r");
    ASSERT_TRUE(shows(s, "File: x"));
    s.sendKeys(key::ctrlK + "T$(touch pwned); rm x.out\r");
    ASSERT_TRUE(shows(s, "Press any key to continue"));
    s.sendKeys("z");
    ASSERT_TRUE(shows(s, "Total records in file:"));
    EXPECT_TRUE(finishWithSave(s));
    files["$(touch pwned); rm x.out"] = "keep x";
    EXPECT_EQ(dir.contents(), files);
}

// Wildcards are never expanded: a name holding one is error 64 even when a file of exactly
// that name exists, at the file-name prompt and as a transfer's target; brackets are no
// wildcard here.
TEST(HostileInput, WildcardNamesAreRefusedAndNothingIsTouched) {
    const struct {
        std::string keys;
        bool refused;
    } cases[] = {
        {"*.dat\r", true},
        {"?.dat\r", true},
        {"a.dat\r10\r\x0bT*\r", true},
        {"a.dat\r10\r\x0bTb?dat\r", true},
        {"[ab].dat\r10\r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TestDirectory dir;
        const std::map<std::string, std::string> files = {{"*.dat", "star star "},
                                                          {"?.dat", "what what "},
                                                          {"a.dat", "aaaaaaaaaa"},
                                                          {"b.dat", "bbbbbbbbbb"},
                                                          {"[ab].dat", "brackets.."}};
        for (const auto& [name, bytes] : files) dir.write(name, bytes);
        PtySession s(dir.launch());
        ASSERT_TRUE(shows(s, "Name of file to edit"));
        s.sendKeys(c.keys);
        if (c.refused) {
            ASSERT_TRUE(shows(s, closingText));
            EXPECT_NE(s.screenText().find("Error 64 occurred"), std::string::npos)
                << s.screenText();
            ASSERT_TRUE(s.waitUntilReading());
            s.sendKeys("x");
            EXPECT_TRUE(endedWithStatus(s.waitForExit(), 64));
            EXPECT_TRUE(s.terminalRestored());
        } else {
            ASSERT_TRUE(shows(s, "File: [ab].dat"));
            EXPECT_EQ(s.rowText(1), "brackets..");
            EXPECT_TRUE(finishWithSave(s));
        }
        EXPECT_EQ(dir.contents(), files);
    }
}

// --- Unknown sequences at the editing screen ----------------------------------------------

// A thousand unknown sequences from the random tests' generator, in batches each followed by a
// cursor move that shows it was read: no record byte changes.
TEST(HostileInput, UnknownSequencesAtTheEditingScreenTypeNothing) {
    TestDirectory dir;
    std::string data;
    for (int n = 1; n <= 30; ++n) data += fitted("record " + std::to_string(n), 20);
    dir.write("DATA.DAT", data);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "20"));
    std::vector<std::string> window;
    for (int r = 1; r <= 20; ++r) window.push_back(s.rowText(r));

    std::mt19937_64 random{20260101};
    long sequences = 0, bytes = 0;
    for (int batch = 0; batch < 50; ++batch) {
        std::string keys;
        for (int i = 0; i < 20; ++i) {
            std::string sequence = checks::unknownSequence(random);
            bytes += long(sequence.size());
            keys += sequence;
            ++sequences;
        }
        const bool down = batch % 2 == 0;
        s.sendKeys(keys + (down ? "\x1b[B" : "\x1b[A"));
        const std::string record = down ? "Current record #:   2" : "Current record #:   1";
        ASSERT_TRUE(s.waitFor([&] { return s.rowText(23) == record; }, record))
            << "batch " << batch;
    }
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.rowText(r), window[std::size_t(r - 1)]) << r;
    EXPECT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("DATA.DAT"), data);
    EXPECT_TRUE(onlyProgramSequences(s.rawOutput()));
    RecordProperty("sequences", std::to_string(sequences));
    RecordProperty("bytes", std::to_string(bytes));
}

}  // namespace
}  // namespace recpad::e2e
