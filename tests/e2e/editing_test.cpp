// Editing a record through a real terminal: characters arrive as the terminal sends them, UTF-8
// included, are typed as the code page 437 bytes that show them, and reach the file as those
// bytes; a record marked deleted shows as a row of middle dots.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

TEST(Editing, TypedCharactersReachTheFileAsTheCp437BytesThatShowThem) {
    const std::string dashes(20, '-');
    auto dashed = [&](const std::string& start) { return start + dashes.substr(0, 20 - 1); };
    const struct {
        const char* name;
        std::string keys;    // sent from record 1, column 1, in overtype mode
        std::string row;     // row 1 as the terminal shows it, UTF-8
        int cursorColumn;    // afterwards
        std::string record;  // record 1 in the file after Ctrl-K D
    } cases[] = {
        {"e acute and u diaeresis", "\u00E9\u00FC", "\u00E9\u00FC" + dashes.substr(2), 3,
         "\x82\x81" + dashes.substr(2)},
        {"the house glyph is the byte 127", "\u2302", dashed("\u2302"), 2, dashed("\x7F")},
        {"printable ASCII as it is", "Az", "Az" + dashes.substr(2), 3, "Az" + dashes.substr(2)},
        {"in insert mode too", key::ins + "\u00E9", "\u00E9" + dashes, 2, dashed("\x82")},
        {"a character with no CP437 glyph is dropped", "\u20AC!", dashed("!"), 2, dashed("!")},
        {"an unknown key sequence types nothing", "\x1b[1;2A!", dashed("!"), 2, dashed("!")},
        {"glyphs of control bytes are typed, never run", "A\u263a\u25d8\u2665",
         "A\u263a\u25d8\u2665" + dashes.substr(4), 5, "A\x01\x08\x03" + dashes.substr(4)},
        {"the terminal's Backspace, byte 127, deletes", "ab" + key::backspace,
         "a" + dashes.substr(2), 2, "a" + dashes.substr(2) + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        dir.write("DATA.DAT", dashes + dashes);
        PtySession s(dir.launch());
        ASSERT_TRUE(openInEditor(s, "DATA.DAT", "20"));
        s.sendKeys(c.keys);
        ASSERT_TRUE(
            s.waitFor([&] { return s.rowText(1) == c.row && s.cursor().column == c.cursorColumn; },
                      "row 1 reading " + c.row + " with the cursor at column " +
                          std::to_string(c.cursorColumn)));
        EXPECT_EQ(s.rowText(2), dashes);
        EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
        ASSERT_TRUE(finishWithSave(s));
        EXPECT_EQ(dir.read("DATA.DAT"), c.record + dashes);
    }
}

// The README's example: record 22 of examples/customers.dat, with its carriage return and line
// feed, which the window draws as the glyphs of 27 and 25.
TEST(Editing, ARowCopiedFromTheScreenAndPastedTypesTheBytesItShows) {
    const std::string popescu =
        "000122Elena Popescu\r\n       Cluj            RO930124   21064.29A";
    const std::string virtanen = "000123Matti Virtanen        Tampere         FI971013   19018.49A";
    TestDirectory dir;
    dir.write("DATA.DAT", popescu + virtanen);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "64"));
    const std::string copied = s.rowText(1);
    ASSERT_NE(copied.find("Popescu\u2190\u2193"), std::string::npos) << copied;
    s.sendKeys(key::down);
    ASSERT_TRUE(s.waitFor([&] { return s.cursor().row == 2; }, "the cursor on record 2"));
    s.sendKeys(copied);  // one write: the program gets it as a paste
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(2) == copied; }, "row 2 the same as row 1"));
    EXPECT_TRUE(s.waitForText(1, "Popescu"));
    ASSERT_TRUE(finishWithSave(s));
    std::string shown = popescu;
    shown[19] = '\x1b';
    shown[20] = '\x19';
    EXPECT_EQ(dir.read("DATA.DAT"), popescu + shown);
}

TEST(Editing, EscShowsTheCodeOfATypedAccentedCharacter) {
    TestDirectory dir;
    dir.write("DATA.DAT", std::string(20, '-'));
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "20"));
    s.sendKeys("\u00E9" + key::left);
    ASSERT_TRUE(s.waitFor([&] { return s.cursor().column == 1 && s.cellGlyph(1, 1) == U'\u00E9'; },
                          "the cursor back on the typed character"));
    s.sendKeys(key::esc);  // alone: the program takes it once no more bytes follow
    EXPECT_TRUE(s.waitForText(22, "ASCII 130  HEX 82   "));
    s.sendKeys(key::ctrlK + "Q");
    EXPECT_TRUE(s.waitForExit().has_value());
}

TEST(Editing, CtrlYShowsTheRecordAsARowOfMiddleDotsAndWritesByte250) {
    const struct {
        int length;
        int dots;  // cells of row 1 that show the marker
    } cases[] = {{30, 30}, {100, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE("record length " + std::to_string(c.length));
        const std::string record(std::size_t(c.length), 'r');
        TestDirectory dir;
        dir.write("DATA.DAT", record + record);
        PtySession s(dir.launch());
        ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(c.length)));
        s.sendKeys(key::right + key::ctrlY);
        ASSERT_TRUE(s.waitFor([&] { return s.cellGlyph(1, 1) == U'\u00B7'; }, "the marker"));
        for (int column = 1; column <= 80; ++column)
            EXPECT_EQ(s.cellGlyph(1, column), column <= c.dots ? U'\u00B7' : U' ')
                << "column " << column;
        EXPECT_EQ(s.cellGlyph(2, 1), U'r');
        EXPECT_EQ(s.cursor().row, 1);
        EXPECT_EQ(s.cursor().column, 2);
        EXPECT_TRUE(onlyOwnControls(s.rawOutput()));
        ASSERT_TRUE(finishWithSave(s));
        EXPECT_EQ(dir.read("DATA.DAT"), std::string(std::size_t(c.length), char(250)) + record);
    }
}

}  // namespace
}  // namespace recpad::e2e
