#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/keys.h"
#include "base/program_end.h"
#include "console/screen/console.h"
#include "tests/support/bells.h"
#include "tests/support/keys.h"
#include "tests/support/text.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

using namespace support::key;  // NOLINT(google-build-using-namespace): the keys by their names
const Key ctrlC = ctrl('C');

using support::trimmed;

// A piece of a key list: a key, or a text that stands for one key per byte.
struct Piece {
    Piece(Key k) : key(k) {}                      // NOLINT(google-explicit-constructor)
    Piece(const char* t) : text(t) {}             // NOLINT(google-explicit-constructor)
    Piece(std::string t) : text(std::move(t)) {}  // NOLINT(google-explicit-constructor)
    Piece(const char32_t* t) : characters(t) {}   // NOLINT(google-explicit-constructor)
    std::string text;
    std::u32string characters;  // typed by their code points
    Key key;
};

void push(Console& console, const std::vector<Piece>& keys) {
    for (const Piece& k : keys) {
        if (!k.key.empty()) console.pendingKeys.push_back(k.key);
        for (char c : k.text)
            console.pendingKeys.push_back(Key::byte(static_cast<unsigned char>(c)));
        for (char32_t c : k.characters) console.pendingKeys.push_back(Key::typed(c));
    }
}

std::string readWith(Console& console, const std::vector<Piece>& keys,
                     std::string_view prompt = "") {
    push(console, keys);
    console.pendingKeys.push_back(enter);
    return console.readLine(prompt);
}

TEST(LineInput, EditingKeys) {
    const struct {
        const char* name;
        std::vector<Piece> keys;
        std::string line;
    } cases[] = {
        {"typed bytes", {"abc"}, "abc"},
        {"overtype is the mode at the start", {"abc", left, left, "X"}, "aXc"},
        {"Ins inserts", {"abc", left, ins, "XY"}, "abXYc"},
        {"Ins again overtypes", {"abc", home, ins, ins, "X"}, "Xbc"},
        {"Left brings back overtype", {"abc", home, ins, "X", left, "Y"}, "Yabc"},
        {"Right brings back overtype", {"abc", home, ins, "X", right, "Y"}, "XaYc"},
        {"Home brings back overtype", {"abc", ins, home, "X"}, "Xbc"},
        {"Right within the line", {"abc", home, right, "X"}, "aXc"},
        {"Right at the end appends a blank", {"ab", right, right, "c"}, "ab  c"},
        {"Home and End", {"abc", home, "X", end, "d"}, "Xbcd"},
        {"Left at the start stays", {"ab", home, left, "X"}, "Xb"},
        {"Backspace deletes left", {"abc", backspace, "d"}, "abd"},
        {"Backspace in the middle", {"abcd", left, backspace}, "abd"},
        {"Backspace at the start does nothing", {"ab", home, backspace, "X"}, "Xb"},
        {"Backspace keeps insert mode", {"abc", home, ins, "X", backspace, "Y"}, "Yabc"},
        {"Backspace keeps overtype", {"abc", left, backspace, "Y"}, "aY"},
        {"Del deletes under the cursor", {"abc", home, del}, "bc"},
        {"Del at the end does nothing", {"abc", del, "d"}, "abcd"},
        {"Del keeps insert mode", {"abc", home, ins, del, "Y"}, "Ybc"},
        {"Ctrl-End deletes to the end", {"abcdef", home, right, right, ctrlEnd, "X"}, "abX"},
        {"Esc empties the line", {"abc", esc, "x"}, "x"},
        {"Esc brings back overtype", {"abc", ins, esc, "xy", home, "Z"}, "Zy"},
        {"Tab to the next multiple of 8", {"ab", tab, "c"}, "ab      c"},
        {"Tab from a multiple of 8", {"abcdefgh", tab, "c"}, "abcdefgh        c"},
        {"Tab one short of a stop", {"abcdefg", tab, "c"}, "abcdefg c"},
        {"Tab overtypes", {"abcdefghij", home, tab, "x"}, "        xj"},
        {"Tab inserts in insert mode", {"abc", home, ins, tab, "x"}, "        xabc"},
        {"Ctrl-Left to the previous word", {"one two3 four", ctrlLeft, "X"}, "one two3 Xour"},
        {"Ctrl-Left twice", {"one two3 four", ctrlLeft, ctrlLeft, "X"}, "one Xwo3 four"},
        {"Ctrl-Left at the start stays", {"one", home, ctrlLeft, "X"}, "Xne"},
        {"Ctrl-Right to the next word", {"one two3 four", home, ctrlRight, "X"}, "one Xwo3 four"},
        {"Ctrl-Right skips punctuation", {"ab,,cd", home, ctrlRight, "X"}, "ab,,Xd"},
        {"Ctrl-Right from the last word", {"ab cd", home, ctrlRight, ctrlRight, "X"}, "ab cdX"},
        {"Ctrl-Left brings back overtype", {"ab cd", ins, ctrlLeft, "X"}, "ab Xd"},
        {"Ctrl-Right brings back overtype", {"ab cd", home, ins, ctrlRight, "X"}, "ab Xd"},
        {"extended keys without a function are ignored", {"ab", up, f1, "c"}, "abc"},
        {"127 and 255 are typed", {"a\x7f\xff"}, "a\x7f\xff"},
        {"Enter at once gives the empty line", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        const support::Bells bells(console);
        EXPECT_EQ(readWith(console, c.keys), c.line);
        EXPECT_EQ(bells.count(), 0);
        EXPECT_EQ(console.cursorShape, CursorShape::normal);
    }
}

TEST(LineInput, ControlKeysWithoutAFunctionRingTheBell) {
    for (char control : {'\x01', '\x02', '\x07', '\x0a', '\x10', '\x1a', '\x1f', '\0'}) {
        Console console;
        const support::Bells bells(console);
        EXPECT_EQ(readWith(console, {"a", Key::byte(control), "b"}), "ab") << int(control);
        EXPECT_EQ(bells.count(), 1) << int(control);
    }
}

TEST(LineInput, AFullLineOf255BytesRingsTheBell) {
    const std::string full(255, 'x');
    const struct {
        const char* name;
        std::vector<Piece> keys;
        std::string line;
        int bells;
    } cases[] = {
        {"the 256th byte", {full, "y"}, full, 1},
        {"insert into a full line", {full, home, ins, "y"}, full, 1},
        {"overtype inside a full line", {full, home, "y"}, "y" + full.substr(1), 0},
        {"Right at the end of a full line", {full, right}, full, 1},
        {"Tab stops at the limit",
         {std::string(250, 'x'), tab, "y"},
         std::string(250, 'x') + "     ",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        const support::Bells bells(console);
        console.moveCursor(1, 1);
        EXPECT_EQ(readWith(console, c.keys), c.line);
        EXPECT_EQ(bells.count(), c.bells);
    }
}

TEST(LineInputEcho, FollowsThePromptAndEnterGoesToTheNextRow) {
    Console console;
    console.moveCursor(10, 1);
    EXPECT_EQ(readWith(console, {"abc", left, ins, "X"}, "Name: "), "abXc");
    EXPECT_EQ(trimmed(console.rowText(10)), "Name: abXc");
    EXPECT_EQ(console.cursorRow, 11);
    EXPECT_EQ(console.cursorColumn, 1);
}

// Columns 70 to 80 hold 11 of the bytes and row 6 the other nine. Home takes the cursor back to
// row 5, so Enter goes to row 6 and not to the row below the whole text.
TEST(LineInputEcho, EnterGoesBelowTheCursorsOwnRow) {
    Console console;
    console.moveCursor(5, 70);
    EXPECT_EQ(readWith(console, {std::string(20, 'a'), home}), std::string(20, 'a'));
    EXPECT_EQ(console.cursorRow, 6);  // the line itself goes on to row 6
    EXPECT_EQ(console.cursorColumn, 1);
}

TEST(LineInputEcho, DeletionsBlankTheCellsTheLineNoLongerUses) {
    Console console;
    console.moveCursor(3, 1);
    // Two Dels at the start leave cdef and Backspace at the end leaves cde, so three cells behind
    // the text must turn blank. The second read does the same with Esc, which clears six cells
    // before the z is echoed.
    EXPECT_EQ(readWith(console, {"abcdef", home, del, del, end, backspace}, "> "), "cde");
    EXPECT_EQ(trimmed(console.rowText(3)), "> cde");
    console.moveCursor(4, 1);
    EXPECT_EQ(readWith(console, {"abcdef", esc, "z"}, "> "), "z");
    EXPECT_EQ(trimmed(console.rowText(4)), "> z");
}

// The prompt leaves five cells on row 5, which first show 01234. Inserting X pushes the 4 over to
// row 6, so the echo has to redraw across the row boundary. The first Right ends insert mode, and
// Y therefore replaces the 2.
TEST(LineInputEcho, InsertInTheMiddleOfALineThatWrapsPastColumnEighty) {
    Console console;
    console.moveCursor(5, 1);
    const std::string prompt(75, 'p');
    EXPECT_EQ(readWith(console, {"0123456789", home, ins, "X", right, right, "Y"}, prompt),
              "X01Y3456789");
    EXPECT_EQ(console.rowText(5), prompt + "X01Y3");
    EXPECT_EQ(trimmed(console.rowText(6)), "456789");
}

// The text starts as ab on row 5 and cd on row 6. Deleting the a pulls the c up a row and leaves
// the second cell of row 6 to be blanked.
TEST(LineInputEcho, DeleteInTheMiddleOfAWrappedLineBlanksItsLastCell) {
    Console console;
    console.moveCursor(5, 1);
    const std::string prompt(78, 'p');
    EXPECT_EQ(readWith(console, {"abcd", home, del}, prompt), "bcd");
    EXPECT_EQ(console.rowText(5), prompt + "bc");
    EXPECT_EQ(trimmed(console.rowText(6)), "d");
}

TEST(LineInputEcho, WrapOnTheRegionBottomScrollsAndEditsFollowTheLine) {
    Console console;
    console.moveCursor(1, 1);
    console.printText("top row");
    console.moveCursor(24, 1);
    const std::string prompt(70, 'p');
    // With X in front, 10 cells remain on the prompt's row, so nine a's fit there and 11 go to the
    // next. 69 b's fill that row and the last 11 start a third.
    const std::string a(20, 'a'), b(80, 'b');
    // The X goes in after the first scroll; the b's scroll a second time; Enter a third.
    EXPECT_EQ(readWith(console, {a, home, ins, "X", end, b}, prompt), "X" + a + b);
    EXPECT_EQ(console.rowText(21), prompt + "X" + std::string(9, 'a'));
    EXPECT_EQ(console.rowText(22), std::string(11, 'a') + std::string(69, 'b'));
    EXPECT_EQ(trimmed(console.rowText(23)), std::string(11, 'b'));
    EXPECT_EQ(trimmed(console.rowText(24)), "");
    EXPECT_EQ(console.cursorRow, 24);
    EXPECT_EQ(console.cursorColumn, 1);
    EXPECT_EQ(trimmed(console.rowText(1)), "");  // scrolled away three times
}

TEST(LineInputEcho, LineLongerThanAOneRowRegionKeepsEditingWhatIsLeftOnScreen) {
    Console console;
    console.moveCursor(23, 1);
    console.printText("above");
    console.setScrollRegion(24, 24);
    // Ten digits fit beside the prompt, and A to E need a second row, which pushes the first out
    // of the region. The x still replaces the 0, which is no longer shown: editing works on the
    // line's position, not on the cell where the cursor stands. Row 23 lies outside the region and
    // must keep its text.
    const std::string prompt(70, 'p');
    // The prompt's row scrolls away; Home then shows the cursor on the first cell still shown.
    EXPECT_EQ(readWith(console, {"0123456789ABCDE", home, "x", end, "F"}, prompt),
              "x123456789ABCDEF");
    EXPECT_EQ(trimmed(console.rowText(23)), "above");
    EXPECT_EQ(trimmed(console.rowText(24)), "");  // Enter scrolled the single row once more
}

TEST(LineInputEcho, HomeOnALineScrolledPartlyAwayStandsOnItsFirstShownCell) {
    Console console;
    console.setScrollRegion(24, 24);
    // No Enter is queued, as it would scroll the row away before the checks. The read ends by
    // exception when the keys run out and leaves the screen as Home left it, with the cursor on
    // the A although the line's first byte is out of sight.
    push(console, {"0123456789ABCDE", home});
    try {
        console.readLine(std::string(70, 'p'));
        ADD_FAILURE() << "the line input returned";
    } catch (const ProgramEnd&) {
    }
    EXPECT_EQ(trimmed(console.rowText(24)), "ABCDE");
    EXPECT_EQ(console.cursorRow, 24);
    EXPECT_EQ(console.cursorColumn, 1);
}

TEST(LineInputEcho, PromptFillingTheRowStartsTheLineOnTheNextRow) {
    Console console;
    console.moveCursor(5, 1);
    const std::string prompt(80, 'p');
    EXPECT_EQ(readWith(console, {"abc", home, "X"}, prompt), "Xbc");
    EXPECT_EQ(console.rowText(5), prompt);
    EXPECT_EQ(trimmed(console.rowText(6)), "Xbc");
    EXPECT_EQ(console.cursorRow, 7);
}

// Prompt and text fill exactly 80 cells. The cursor waits behind column 80 instead of moving down
// at once; otherwise Enter would end on row 7.
TEST(LineInputEcho, ByteIntoColumnEightyLeavesTheCursorPastTheEnd) {
    Console console;
    console.moveCursor(5, 1);
    EXPECT_EQ(readWith(console, {"ab"}, std::string(78, 'p')), "ab");
    EXPECT_EQ(trimmed(console.rowText(6)), "");
    EXPECT_EQ(console.cursorRow, 6);  // Enter from past the end advances one row only
}

// Row 25 lies outside the scroll region and has room for 11 bytes from column 70. The rest goes to
// row 24, which scrolls first to make room, and the inserted X pushes the A over to it as well.
// Enter scrolls a second time, so row24 ends two rows higher while row 25 keeps its text.
TEST(LineInputEcho, LineStartingOnRowTwentyFiveContinuesOnTheRegionBottom) {
    Console console;
    console.moveCursor(24, 1);
    console.printText("row24");
    console.moveCursor(25, 70);
    EXPECT_EQ(readWith(console, {"0123456789ABCDE", home, ins, "X"}), "X0123456789ABCDE");
    EXPECT_EQ(console.rowText(25).substr(69), "X0123456789");
    EXPECT_EQ(trimmed(console.rowText(23)), "ABCDE");  // Enter scrolled it up from row 24
    EXPECT_EQ(trimmed(console.rowText(22)), "row24");
}

TEST(LineInputEcho, TakesTheCurrentAttribute) {
    Console console;
    console.setColours(0, 7);
    console.moveCursor(2, 1);
    readWith(console, {"ab"});
    EXPECT_EQ(console.cell(2, 2), (Cell{'b', 0, 7}));
}

// The read gives back the visibility it found: a new console hides the cursor, and the third
// argument of moveCursor turns it on for the second read. The first read ends in insert mode, so
// the normal shape afterwards is restored too.
TEST(LineInputCursor, VisibleOnlyWhileWaitingAndNormalShapeAfterwards) {
    Console console;
    readWith(console, {ins, "a"});
    EXPECT_FALSE(console.cursorVisible);
    EXPECT_EQ(console.cursorShape, CursorShape::normal);
    console.moveCursor(3, 1, 1);
    readWith(console, {"a"});
    EXPECT_TRUE(console.cursorVisible);
}

ProgramEnd breakOf(Console& console, const std::vector<Piece>& keys, std::string_view prompt) {
    push(console, keys);
    try {
        console.readLine(prompt);
    } catch (const ProgramEnd& stop) {
        return stop;
    }
    ADD_FAILURE() << "the line input returned";
    return {};
}

TEST(LineInputBreak, CtrlCPrintsBreakBehindTheTextAndDropsPendingKeys) {
    const struct {
        const char* name;
        int column;
        std::vector<Piece> keys;
        std::string row5, row6;
    } cases[] = {
        {"cursor at the end", 1, {"abc", ctrlC}, "> abc*Break*", ""},
        {"cursor inside the line", 1, {"abcdef", home, right, ins, ctrlC}, "> abcdef*Break*", ""},
        {"empty line", 1, {ctrlC}, "> *Break*", ""},
        {"wraps directly behind the text",
         74,
         {"abcd", home, ctrlC},
         std::string(73, ' ') + "> abcd*",
         "Break*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        console.moveCursor(5, c.column);
        std::vector<Piece> keys = c.keys;
        keys.insert(keys.end(), {"x", enter, "y"});  // typed ahead, never read
        ProgramEnd stop = breakOf(console, keys, "> ");
        EXPECT_EQ(stop.kind, ProgramEnd::Kind::breakKey);
        EXPECT_EQ(trimmed(console.rowText(5)), c.row5);
        EXPECT_EQ(trimmed(console.rowText(6)), c.row6);
        EXPECT_TRUE(console.pendingKeys.empty());
        EXPECT_EQ(console.cursorShape, CursorShape::normal);
    }
}

// At a prompt that may be left, Esc and Ctrl-C answer nothing and break nothing; the keys typed
// after them stay for the caller. Every other key edits as at any prompt.
TEST(LineInputLeave, EscAndCtrlCLeaveWithNoAnswer) {
    for (const Key leave : {esc, ctrlC}) {
        SCOPED_TRACE(int(leave.code));
        Console console;
        console.moveCursor(5, 1);
        push(console, {"abc", home, ins, "x", leave, "y", enter});
        EXPECT_EQ(console.readLineOrLeave("> "), std::nullopt);
        EXPECT_EQ(trimmed(console.rowText(5)), "> xabc");
        ASSERT_EQ(console.pendingKeys.size(), 2u);
        EXPECT_EQ(console.pendingKeys.front(), Key::byte('y'));
        EXPECT_EQ(console.cursorShape, CursorShape::normal);
        EXPECT_FALSE(console.cursorVisible);
    }
    Console console;
    push(console, {"ab", backspace, "c", enter});
    EXPECT_EQ(console.readLineOrLeave(""), "ac");
}

TEST(LineInputBreak, EndOfInputEndsTheLineInput) {
    Console console;
    ProgramEnd stop = breakOf(console, {"ab"}, "");
    EXPECT_EQ(stop.kind, ProgramEnd::Kind::inputEnded);
}

// --- A line in a code page ----------------------------------------------------------------

// The line typed in the page on row 5, and the characters it refused.
struct InPage {
    std::optional<std::string> line;
    std::u32string refused;
    int bells = 0;
};

InPage readInPage(Console& console, const std::vector<Piece>& keys, const char* page) {
    InPage read;
    const support::Bells bells(console);
    console.moveCursor(5, 1);
    push(console, keys);
    console.pendingKeys.push_back(enter);
    read.line = console.readLineOrLeave(
        "> ", {findCodePage(page), [&read](char32_t c) { read.refused += c; }});
    read.bells = bells.count();
    return read;
}

// The editing keys are those of every line; the bytes are the page's, a blank its blank.
TEST(LineInputInPage, TypesThePagesBytesAndEditsThem) {
    const struct {
        const char* page;
        std::vector<Piece> keys;
        std::string line;
    } cases[] = {
        {"037", {U"MÜLLER"}, "\xd4\xfc\xd3\xd3\xc5\xd9"},
        {"037", {"ab"}, "\x81\x82"},  // a key's byte is a CP437 glyph, as in a record
        {"850", {U"øre", home, U"Ø"}, "\x9dre"},
        {"1252", {U"5€", left, ins, U"Š"}, "5\x8a\x80"},
        {"1252", {U"€x", backspace, U"$"}, "\x80$"},
        {"037", {U"abc", home, del, end, U"d"}, "\x82\x83\x84"},
        {"037", {U"ab", right, right, U"c"}, "\x81\x82\x40\x40\x83"},
        {"037", {U"ab", tab, U"c"}, "\x81\x82" + std::string(6, '\x40') + "\x83"},
        {"037", {U"ab cd", ctrlLeft, U"X"}, "\x81\x82\x40\xe7\x84"},
        {"037", {U"ab cd", home, ctrlRight, U"X"}, "\x81\x82\x40\xe7\x84"},
        {"037", {U"abc", home, right, ctrlEnd, U"x"}, "\x81\xa7"},
        {"437", {U"é☺", "\xe9"}, "\x82\x01\xe9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.line);
        Console console;
        const InPage read = readInPage(console, c.keys, c.page);
        EXPECT_EQ(read.line, c.line);
        EXPECT_EQ(read.bells, 0);
        EXPECT_TRUE(read.refused.empty());
    }
}

// Refused at once, with the bell and its name told, and nothing typed.
TEST(LineInputInPage, ACharacterThePageCannotHoldRingsAndIsNotTyped) {
    const struct {
        const char* page;
        std::vector<Piece> keys;
        std::string line;
        std::u32string refused;
    } cases[] = {
        {"1252", {U"aΣb"}, "ab", U"Σ"},
        {"850", {U"€", U"x"}, "x", U"€"},
        {"037", {U"a╬", "\xce", U"b"}, "\x81\x82", U"╬╬"},
        {"437", {U"a€b"}, "ab", U"€"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Console console;
        const InPage read = readInPage(console, c.keys, c.page);
        EXPECT_EQ(read.line, c.line);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.bells, int(c.refused.size()));
    }
}

// The one told may write elsewhere: the cursor goes back behind the text.
TEST(LineInputInPage, TheCursorComesBackFromWhereTheRefusalWasShown) {
    Console console;
    console.moveCursor(5, 1);
    push(console, {U"ab", U"Σ"});
    std::pair<int, int> cursor;
    console.beforePoll = [&] { cursor = {console.cursorRow, console.cursorColumn}; };
    try {
        console.readLineOrLeave("> ", {findCodePage("1252"), [&](char32_t) {
                                           console.moveCursor(1, 50);
                                           console.printText("refused");
                                       }});
        ADD_FAILURE() << "the line input returned";
    } catch (const ProgramEnd&) {
    }
    EXPECT_EQ(trimmed(console.rowText(1)), std::string(49, ' ') + "refused");
    EXPECT_EQ(cursor, std::make_pair(5, 5));  // behind "> ab" when the keys ran out
}

// Each cell is drawn in the page as the window draws it; emptied cells are plain blanks.
TEST(LineInputInPage, TheCellsAreDrawnInThePage) {
    Console console;
    const int page = findCodePage("037");
    readInPage(console, {U"Øx", backspace}, "037");
    EXPECT_EQ(console.cell(5, 3), (Cell{0x80, lightGrey, black, static_cast<unsigned char>(page)}));
    EXPECT_EQ(console.cell(5, 4), (Cell{' ', lightGrey, black, 0}));
    Console glyphs;
    readInPage(glyphs, {U"☺"}, "037");  // a byte the page has no character for: its glyph
    EXPECT_EQ(glyphs.cell(5, 3), (Cell{0x01, black, lightGrey, 0}));
}

TEST(KeyPoll, TakesQueuedKeysInOrderAndEndsWhenNoneAreLeft) {
    Console console;
    console.pendingKeys = {Key::byte('a'), right};
    EXPECT_EQ(console.pollKey(), Key::byte('a'));
    EXPECT_EQ(console.pollKey(), right);
    try {
        console.pollKey();
        ADD_FAILURE() << "no end of input";
    } catch (const ProgramEnd& stop) {
        EXPECT_EQ(stop.kind, ProgramEnd::Kind::inputEnded);
    }
    console.pendingKeys = {Key::byte('a'), Key::byte('b')};
    console.discardPendingKeys();
    EXPECT_TRUE(console.pendingKeys.empty());
}

}  // namespace
}  // namespace recpad
