// Glyphs typed or pasted: a character that shows a control byte is typed as that byte, in the
// editor and at every prompt, and never runs the command of the byte.
#include <string>
#include <vector>

#include "scenario.h"
#include "text/glyphs.h"

namespace recpad::test {
namespace {

// Every byte whose glyph is that of a control byte or of 127; byte 0 draws as a blank, which
// types a blank.
std::vector<unsigned char> controlGlyphBytes() {
    std::vector<unsigned char> bytes;
    for (int b = 1; b < 32; ++b) bytes.push_back(static_cast<unsigned char>(b));
    bytes.push_back(127);
    return bytes;
}

std::string glyphsOf(std::string_view bytes) {
    std::string utf8;
    for (char c : bytes) utf8 += glyphUtf8(static_cast<unsigned char>(c));
    return utf8;
}

TEST(TypedGlyphs, EachControlGlyphIsTypedAsItsByteInBothModes) {
    const std::string data = "....----";
    for (bool insert : {false, true}) {
        for (unsigned char b : controlGlyphBytes()) {
            SCOPED_TRACE(std::string(insert ? "insert " : "overtype ") + std::to_string(b));
            Scenario s;
            s.writeFile("DATA.DAT", data);
            s.open("DATA.DAT", "4");
            if (insert) s.press(key::ins);
            s.keyboard(glyphUtf8(b));
            // Insert mode made the row one byte longer: Del brings it back to 4.
            if (insert) s.press(key::del);
            s.press(key::ctrl('K')).type("D");
            EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
            EXPECT_EQ(s.readFile("DATA.DAT"), std::string(1, char(b)) + "...----");
            EXPECT_EQ(s.state().insertMode, insert ? 1 : 0);
            EXPECT_EQ(s.state().literalNext, 0);
        }
    }
}

TEST(TypedGlyphs, PastedRowsAreTypedWhole) {
    const struct {
        const char* name;
        std::string pasted;  // UTF-8, as copied from the screen
        std::string record;  // record 1 afterwards
    } cases[] = {
        {"Esc and Ctrl-Y, as the screen draws a carriage return and a line feed",
         "Popescu\u2190\u2193", "Popescu\x1b\x19.........."},
        {"Ctrl-A, Backspace and Ctrl-C among letters", "AB\u263aCD\u25d8EF\u2665GH",
         "AB\x01"
         "CD\b"
         "EF\x03"
         "GH........"},
        {"every control glyph and the house",
         glyphsOf(std::string(
             "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13")),
         "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13"},
        {"the rest of them", glyphsOf("\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f"),
         "\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f......"},
    };
    const std::string data = std::string(19, '.') + std::string(19, '-') + std::string(19, '=');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "19").keyboard(c.pasted).press(key::ctrl('K')).type("D");
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(s.readFile("DATA.DAT"), c.record + data.substr(19));
        EXPECT_EQ(s.state().insertMode, 0) << "the glyph of Ctrl-V toggled nothing";
    }
}

TEST(TypedGlyphs, AGlyphLeavesAnArmedCtrlPArmed) {
    Scenario s;
    s.writeFile("DATA.DAT", "........");
    // Ctrl-P, the glyph of Ctrl-C, then the real Enter: Ctrl-P still types it as a byte.
    s.open("DATA.DAT", "8").press(key::ctrl('P')).keyboard("\u2665").press(key::enter);
    s.keyboard("\u2665").press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(s.readFile("DATA.DAT"), "\x03\r\x03.....");
}

// Each prompt with the start that reaches it, on a file of two records of 8 bytes.
struct Prompt {
    const char* text;
    void (*reach)(Scenario&);
};
const Prompt prompts[] = {
    {"Name of file to edit (CTRL-C to exit): ", [](Scenario&) {}},
    {"Record length (1-2048, or C to compute): ", [](Scenario& s) { s.line("DATA.DAT"); }},
    {"Jump to record #: ", [](Scenario& s) { s.open("DATA.DAT", "8").press(key::ctrl('J')); }},
    {"Transfer to file name: ",
     [](Scenario& s) { s.open("DATA.DAT", "8").press(key::ctrl('K')).type("T"); }},
};

TEST(TypedGlyphs, AtEveryPromptAControlGlyphEntersItsByteIntoTheLine) {
    for (const Prompt& p : prompts) {
        for (unsigned char b : controlGlyphBytes()) {
            SCOPED_TRACE(std::string(p.text) + std::to_string(b));
            Scenario s;
            s.writeFile("DATA.DAT", "12345678abcdefgh");
            p.reach(s);
            s.keyboard("a" + glyphUtf8(b) + "z");
            // No break, no Enter, no emptied line: input ends with the line on the screen.
            EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
            bool found = false;
            for (int r = 1; r <= 25 && !found; ++r) {
                std::string row = s.row(r);
                std::size_t at = row.find(p.text);
                if (at == std::string::npos) continue;
                found = true;
                EXPECT_EQ(row.substr(at + std::string_view(p.text).size(), 3),
                          std::string("a") + char(b) + "z")
                    << s.screen();
            }
            EXPECT_TRUE(found) << s.screen();
        }
    }
}

TEST(TypedGlyphs, AGlyphTypedIntoANameIsPartOfTheNameAndNoBreak) {
    const std::string name =
        "p6\x03"
        "0.dat";
    Scenario s;
    s.writeFile(name, "12345678abcdefgh");
    s.keyboard("p6\u26650.dat\r8\r").type("X").press(key::ctrl('K')).type("T");
    s.keyboard("t\u2190\u2193.dat\r").type(" ").press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(s.readFile(name), "X2345678abcdefgh");
    EXPECT_EQ(s.readFile("t\x1b\x19.dat"), "X2345678abcdefgh");
}

}  // namespace
}  // namespace recpad::test
