// Random keys through the whole program, one key at a time. Between keys, where the command
// loop waits, the editor must hold its invariants: the window on existing records, the cursor on
// a record column inside the window, the screen showing the page buffer, the status area
// showing the position, and the data file neither longer nor shorter. After the run no record
// that was never edited has changed, and the last page reached the file only if it was saved.
// With Ctrl-U and Ctrl-Q U among the keys, a session undone to its start and saved leaves the
// file as it was.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/page_buffer.h"
#include "scenario.h"
#include "tests/support/display_codes.h"
#include "tests/support/text.h"
#include "text/code_pages.h"

namespace recpad::test {
namespace {

constexpr long keysPerSeed = 25'000;
constexpr int seeds = 40;  // a million keys in all, spread over parallel test cases

const char* const fileName = "soak.dat";

// Record lengths at and around the window's steps, the tab grid and the limits.
const int32_t lengths[] = {1,   2,   3,   7,   8,   9,   39,  40,  41,   79,   80,   81,  88,
                           100, 119, 120, 121, 160, 255, 256, 500, 1000, 1024, 2047, 2048};

enum class Shape { noWholeRecord, partialAtEnd, oneRecord, few, onePage, pageAndOne, manyPages };
const Shape shapes[] = {Shape::noWholeRecord, Shape::partialAtEnd, Shape::oneRecord, Shape::few,
                        Shape::onePage,       Shape::pageAndOne,   Shape::manyPages};
const char* const shapeNames[] = {"no whole record", "partial record at the end", "one record",
                                  "a few records",   "exactly one page",          "a page and one",
                                  "many pages"};

enum class Ending { save, quit, inputEnds, undoAllAndSave };
const char* const endingNames[] = {"Ctrl-K D", "Ctrl-K Q", "end of input",
                                   "Ctrl-U to the start and Ctrl-K D"};

// A record byte in the window: in code page 437 its display code; in another page the byte in
// that page, or its CP437 glyph in reverse where the page shows no character for it.
Cell shownCell(unsigned char byte, int page) {
    if (page == 0) return Cell{support::displayCode(byte), lightGrey, black};
    if (showsAsCharacter(page, byte))
        return Cell{byte, lightGrey, black, static_cast<unsigned char>(page)};
    return Cell{byte, black, lightGrey};
}

std::string number(int64_t value) {
    return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

std::string fitted(std::string text, int32_t length) {
    text.resize(std::size_t(length), ' ');
    return text;
}

struct Outcome {
    long keys = 0;
    long checks = 0;
    long windowMoves = 0;
    long refusals = 0;
    long restarts = 0;
    std::set<int64_t> recordsShown;
};

// One run: a data file of the seed's shape, keys chosen one command at a time as the loop asks
// for them, the checks in between.
class Soak {
  public:
    explicit Soak(int seed, bool undoing = false)
        : rng(std::uint64_t(seed) * 0x9E3779B97F4A7C15ull + 1), withUndo(undoing) {
        length = lengths[std::size_t(seed) % std::size(lengths)];
        shape = shapes[std::size_t(seed) % std::size(shapes)];
        ending = withUndo ? Ending::undoAllAndSave : Ending(seed % 3);
        original = makeFile();
        s.writeFile(fileName, original);
        originalCount = int64_t(original.size()) / length;
        fd = ::open(s.path(fileName).c_str(), O_RDONLY);
        buildChoices();
    }
    ~Soak() {
        if (fd >= 0) ::close(fd);
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    std::string describe() const {
        std::ostringstream d;
        d << "record length " << length << ", " << shapeNames[int(shape)] << " (" << original.size()
          << " bytes), ending with " << endingNames[int(ending)];
        return d.str();
    }

    void run() {
        openFile();
        s.console.beforePoll = [this] { betweenKeys(); };
        ProgramEnd end = s.run();
        s.console.beforePoll = nullptr;
        ASSERT_TRUE(failure.empty()) << failure << "\nafter " << outcome.keys << " keys\n"
                                     << lastKeys() << s.screen();
        ProgramEnd::Kind expected =
            ending == Ending::inputEnds ? ProgramEnd::Kind::inputEnded : ProgramEnd::Kind::normal;
        ASSERT_EQ(end.kind, expected)
            << "error " << end.errorNumber << " at " << end.file << ":" << end.line << "\n"
            << lastKeys() << s.screen();
        checkFileAfterwards();
    }

    const Outcome& result() const { return outcome; }

  private:
    Scenario s;
    std::mt19937_64 rng;
    bool withUndo = false;
    int32_t length = 1;
    Shape shape = Shape::few;
    Ending ending = Ending::inputEnds;
    std::string original;
    int64_t originalCount = 0;
    int fd = -1;
    std::string failure;
    Outcome outcome;
    std::vector<bool> mayBeWritten;  // by record number - 1: its row was flagged at some check
    std::vector<Key> recent;         // the last keys, for failure messages
    int32_t lastTop = 0;
    bool lastShownLength = false;
    bool ended = false;

    // What the last check saw, for the file after the end.
    std::array<std::string, windowRows> finalRows;
    // What a write puts in place of a past-end row that an undo gave back its text.
    std::array<std::string, windowRows> finalRestores;
    std::array<bool, windowRows> finalFlags{};
    std::array<std::string, windowRows> finalRecords;  // the file's bytes under each row
    int32_t finalTop = 0;

    struct Choice {
        int weight;
        std::function<void()> queue;
    };
    std::vector<Choice> choices;
    int totalWeight = 0;

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

    std::string randomBytes(std::size_t n) {
        std::string bytes(n, '\0');
        for (char& c : bytes) c = char(uniform(0, 255));
        return bytes;
    }

    std::string makeFile() {
        int records = 0;
        int extra = 0;
        switch (shape) {
            case Shape::noWholeRecord:
                if (length > 1) extra = uniform(1, length - 1);
                records = length > 1 ? 0 : 1;
                break;
            case Shape::partialAtEnd:
                records = uniform(2, 45);
                extra = length > 1 ? uniform(1, length - 1) : 0;
                break;
            case Shape::oneRecord:
                records = 1;
                break;
            case Shape::few:
                records = uniform(2, 19);
                break;
            case Shape::onePage:
                records = windowRows;
                break;
            case Shape::pageAndOne:
                records = windowRows + 1;
                break;
            case Shape::manyPages:
                records = uniform(41, 300);
                break;
        }
        std::string bytes;
        for (int n = 0; n < records; ++n) {
            // Mostly readable text, some records of every byte value, some marked deleted.
            int kind = uniform(1, 10);
            if (kind <= 6)
                bytes += makeRecords(n + 1, length).substr(std::size_t(n) * std::size_t(length));
            else if (kind <= 9)
                bytes += randomBytes(std::size_t(length));
            else
                bytes += std::string(std::size_t(length), char(deletedByte));
        }
        return bytes + randomBytes(std::size_t(extra));
    }

    bool partial(int64_t bytes) const { return bytes % length != 0; }

    void openFile() {
        s.open(fileName, std::to_string(length));
        if (partial(int64_t(original.size()))) s.type(support::editAnyway);
        outcome.keys += long(s.console.pendingKeys.size());
    }

    // --- Keys ---------------------------------------------------------------------------------

    void queue(Key key) {
        s.console.pendingKeys.push_back(key);
        recent.push_back(key);
        if (recent.size() > 40) recent.erase(recent.begin());
        ++outcome.keys;
    }
    void queueByte(int byte) { queue(Key::byte(static_cast<unsigned char>(byte))); }

    void add(int weight, std::function<void()> action) {
        choices.push_back({weight, std::move(action)});
        totalWeight += weight;
    }
    void addKey(int weight, Key key) {
        add(weight, [this, key] { queue(key); });
    }

    // Weights in tenths of a per cent, roughly.
    void buildChoices() {
        for (Key k : {key::up, key::down, key::left, key::right}) addKey(60, k);
        for (char c : {'E', 'X', 'S', 'D'}) addKey(10, key::ctrl(c));
        addKey(20, key::home);
        addKey(20, key::end);
        addKey(20, key::tab);
        addKey(10, key::ctrl('F'));
        addKey(20, key::shiftTab);
        addKey(10, key::ctrl('A'));
        addKey(20, key::pgUp);
        addKey(20, key::pgDn);
        addKey(10, key::ctrl('R'));
        addKey(10, key::ctrl('C'));  // PgDn in the editor
        addKey(10, key::ctrlPgUp);
        addKey(10, key::ctrlPgDn);
        addKey(20, key::ins);
        addKey(10, key::ctrl('V'));
        addKey(40, key::del);
        addKey(10, key::ctrl('G'));
        addKey(40, key::backspace);
        addKey(20, key::ctrl('Y'));
        addKey(20, key::ctrl('P'));
        addKey(20, key::esc);
        add(20, [this] { queueJump(); });
        add(200, [this] { queueByte(uniform(32, 126)); });
        add(50, [this] { queueByte(uniform(128, 255)); });
        add(40, [this] { queueControlByte(); });
        addKey(5, Key::extended(3));  // Ctrl-@
        // F1 and the key that leaves the help screen, which is no turn of the editor.
        add(5, [this] {
            queue(key::f1);
            queue(chance(50) ? key::esc : key::right);
        });
        add(20, [this] { queueUnboundExtended(); });
        add(8, [this] { queueBlockCommandThatDoesNothing(); });
        add(2, [this] { queueTransferWithNoTarget(); });
        add(10, [this] { queueFind(); });
        if (!withUndo) {
            add(1, [this] { queueReturnToLengthPrompt(); });  // which clears the history
            return;
        }
        addKey(60, key::ctrl('U'));
        add(30, [this] { queueRedo(); });
    }

    // Ctrl-Q and U in either case or with Ctrl.
    void queueRedo() {
        queue(key::ctrl('Q'));
        static const Keys second = {"u", "U", key::ctrl('U')};
        queue(second[uniform(0, 2)]);
    }

    // Every control byte but Ctrl-B, Ctrl-J, Ctrl-K and Ctrl-Q, which are commands with more
    // keys. Ctrl-L finds the last find's text again.
    void queueControlByte() {
        int byte;
        do byte = uniform(1, 31);
        while (byte == 2 || byte == 10 || byte == 11 || byte == 17);
        queueByte(byte);
    }

    // Ctrl-Q F with a few bytes of the page (so that it often finds them) or a made-up text,
    // and options at random; now and then an empty text, bad options or a do-nothing second key.
    void queueFind() {
        queue(key::ctrl('Q'));
        if (s.state().literalNext == 1) return;
        if (chance(10)) {
            queue(chance(50) ? Key::byte('x') : key::left);
            return;
        }
        queueByte(chance(50) ? 'f' : 'F');
        const std::string& row = s.editor->page.row(uniform(1, windowRows));
        const int from = uniform(0, std::max(int(row.size()) - 1, 0));
        std::string text = row.substr(std::size_t(from), std::size_t(uniform(1, 4)));
        if (chance(20)) text = chance(50) ? "" : "zq";
        // Control bytes are keys of the line input (Ctrl-C a break): those only as hex.
        const bool typeable = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= ' ' && c != 127;
        });
        const bool hex = !typeable || chance(50);
        for (char c : hex ? support::hex(text) : text) queueByte(static_cast<unsigned char>(c));
        queue(key::enter);
        if (text.empty()) return;
        std::string options = hex ? "x" : "";
        if (chance(30)) options += "B";
        if (chance(30)) options += " u";
        if (chance(20)) options += std::to_string(uniform(1, length)) + "-";
        if (chance(10)) options += std::to_string(uniform(1, length + 2));
        if (chance(5)) options += "?";
        for (char c : options) queueByte(c);
        queue(key::enter);
    }

    void queueUnboundExtended() {
        static const unsigned char scans[] = {support::pcScan::f1 + 1,
                                              support::pcScan::f1 + 4,
                                              support::pcScan::f10,
                                              support::pcScan::f11,
                                              support::pcScan::f12,
                                              support::pcScan::ctrlLeft,
                                              support::pcScan::ctrlRight,
                                              support::pcScan::ctrlEnd,
                                              119,
                                              1,
                                              255};
        if (chance(80))
            queue(Key::extended(scans[uniform(0, int(std::size(scans)) - 1)]));
        else
            queue(Key::extended(static_cast<unsigned char>(uniform(84, 114))));
    }

    // Ctrl-J and a number: often a record of the file, sometimes one that is refused.
    void queueJump() {
        queue(key::ctrl('J'));
        if (s.state().literalNext == 1) return;  // typed as the byte 10: no prompt
        int32_t count = s.state().recordCount;
        std::string text;
        int kind = uniform(1, 10);
        if (count >= 1 && kind <= 6)
            text = std::to_string(uniform(1, count));
        else if (count >= 1 && kind == 7)
            text = std::to_string(uniform(1, count)) + (chance(50) ? ".5" : ".4");
        else if (kind == 8)
            text = std::to_string(int64_t(count) + uniform(0, 2) * (chance(50) ? 1 : -1));
        else {
            static const char* const odd[] = {"", "0", "-3", "abc", "1e9", "&H10", " 7", "2x"};
            text = odd[uniform(0, int(std::size(odd)) - 1)];
        }
        if (chance(20)) {  // a slip, put right with the line input's own keys
            queueByte('9');
            queue(chance(50) ? key::backspace : key::esc);
        }
        for (char c : text) queueByte(c);
        queue(key::enter);
    }

    // A second key that is none of Q, D and T, with or without Ctrl.
    void queueBlockCommandThatDoesNothing() {
        queue(key::ctrl('K'));
        if (s.state().literalNext == 1) return;
        static const Keys nothing = {"x", "K", "\x1b", "@", "\r", " "};
        if (chance(30))
            queue(key::left);
        else
            queue(nothing[uniform(0, int(std::size(nothing)) - 1)]);
    }

    // Ctrl-K T writes the page and asks for a target; an empty name goes back to editing.
    void queueTransferWithNoTarget() {
        queue(key::ctrl('K'));
        if (s.state().literalNext == 1) return;
        queueByte(chance(50) ? 't' : 'T');
        queue(key::enter);
    }

    // Ctrl-B, the same record length again, and C at the warning when the file ends in part of
    // a record. The page on the screen is dropped unwritten.
    void queueReturnToLengthPrompt() {
        queue(key::ctrl('B'));
        for (char c : std::to_string(length)) queueByte(c);
        queue(key::enter);
        if (partial(int64_t(std::filesystem::file_size(s.path(fileName))))) queueByte('C');
        ++outcome.restarts;
    }

    void queueCommand() {
        int pick = uniform(0, totalWeight - 1);
        for (const Choice& c : choices) {
            if (pick < c.weight) {
                c.queue();
                return;
            }
            pick -= c.weight;
        }
    }

    void queueEnding() {
        if (ending == Ending::inputEnds) return;
        if (s.state().literalNext == 1) {
            queue(key::ctrl('P'));  // typed as the byte 16, which clears the flag
            return;
        }
        if (ending == Ending::undoAllAndSave && s.editor->history.undoable() > 0) {
            queue(key::ctrl('U'));
            return;
        }
        queue(key::ctrl('K'));
        queueByte(ending == Ending::quit ? 'Q' : 'D');
        ended = true;
    }

    // --- Between keys -------------------------------------------------------------------------

    void betweenKeys() {
        if (!s.console.pendingKeys.empty() || !failure.empty() || ended) return;
        check();
        if (!failure.empty()) return;  // no more keys: input ends
        if (outcome.keys >= keysPerSeed)
            queueEnding();
        else
            queueCommand();
    }

    void fail(const std::string& what) {
        if (failure.empty()) failure = what;
    }

    std::string lastKeys() const {
        std::ostringstream k;
        k << "last keys:" << std::hex;
        for (const Key& key : recent) {
            k << " " << keyName(key);
        }
        return k.str() + "\n";
    }

    // The file's bytes under window rows 1-20, "" for a row past the last record of the file.
    std::array<std::string, windowRows> fileUnderWindow(int32_t top, int32_t count) {
        std::array<std::string, windowRows> records;
        int64_t first = top, last = std::min<int64_t>(int64_t(top) + windowRows - 1, count);
        if (last < first) return records;
        std::string bytes(std::size_t(last - first + 1) * std::size_t(length), '\0');
        ssize_t got = pread(fd, bytes.data(), bytes.size(), off_t((first - 1) * length));
        if (got != ssize_t(bytes.size())) fail("the file ends inside the window");
        for (int64_t n = first; n <= last; ++n)
            records[std::size_t(n - first)] =
                bytes.substr(std::size_t(n - first) * std::size_t(length), std::size_t(length));
        return records;
    }

    void check() {
        ++outcome.checks;
        const EditorState& st = s.state();
        Console& con = s.console;
        if (con.regionTop != 1 || con.regionBottom != screenRows)
            fail("the scrolling region is not the whole screen between turns");
        if (con.foreground != lightGrey || con.background != black)
            fail("the attribute is not light grey on black between turns");
        if (!con.cursorVisible) fail("the cursor is hidden while a key is awaited");
        if (st.recordLength != length) fail("the record length changed");
        checkPosition(st, con);
        if (!failure.empty()) return;
        checkWindow();
        checkStatusArea(st);
        checkFileLength();
        checkPageAgainstFile(st);
        noteFlaggedRows(st);
        if (st.topRecord != lastTop) {
            ++outcome.windowMoves;
            for (int i = 0; i < windowRows; ++i)
                outcome.recordsShown.insert(int64_t(st.topRecord) + i);
        }
        lastTop = st.topRecord;
    }

    void checkPosition(const EditorState& st, const Console& con) {
        std::ostringstream where;
        where << " (top " << st.topRecord << ", count " << st.recordCount << ", row "
              << st.cursorRow << ", column " << st.cursorColumn << ", left " << st.leftColumn
              << ", record column " << st.recordColumn << ", console " << con.cursorRow << ","
              << con.cursorColumn << ")";
        if (con.cursorRow != st.cursorRow || con.cursorColumn != st.cursorColumn)
            fail("the console cursor is not where the turn took the position" + where.str());
        if (st.cursorRow < 1 || st.cursorRow > windowRows)
            fail("the cursor is outside the window rows" + where.str());
        if (st.cursorColumn < 1 || st.cursorColumn > screenColumns)
            fail("the cursor column is outside 1-80" + where.str());
        if (st.leftColumn < 1 || (st.leftColumn - 1) % 40 != 0)
            fail("the window origin is not 1 + 40k" + where.str());
        if (st.recordColumn != st.leftColumn + st.cursorColumn - 1)
            fail("the record column does not follow from the cursor" + where.str());
        if (st.recordColumn < 1 || st.recordColumn > length)
            fail("a key is awaited with the cursor beyond the record" + where.str());
        if (st.topRecord < 1 || st.topRecord > std::max(st.recordCount, 1))
            fail("the window does not begin with an existing record" + where.str());
        if (st.recordCount >= 1 && int64_t(st.topRecord) + st.cursorRow - 1 > st.recordCount)
            fail("the cursor is on a record past the end" + where.str());
        if (st.recordCount == 0 && st.cursorRow != 1)
            fail("with no whole record the cursor left row 1" + where.str());
    }

    void checkWindow() {
        Editor& ed = *s.editor;
        int32_t left = ed.state.leftColumn;
        for (int r = 1; r <= windowRows; ++r) {
            const std::string& text = ed.page.row(r);
            for (int c = 1; c <= screenColumns; ++c) {
                std::size_t at = std::size_t(left - 1 + c - 1);
                Cell want = at < text.size()
                                ? shownCell(static_cast<unsigned char>(text[at]), ed.codePage)
                                : Cell{};
                if (!(s.console.cell(r, c) == want)) {
                    fail("screen row " + std::to_string(r) + " column " + std::to_string(c) +
                         " does not show its page row");
                    return;
                }
            }
        }
    }

    void checkStatusArea(const EditorState& st) {
        if (s.row(21) != std::string(80, char(205))) fail("the separator row is gone");
        if (s.row(22).substr(0, 6 + std::string(fileName).size()) !=
            std::string("File: ") + fileName)
            fail("row 22 does not name the file");
        std::string position =
            "Current record #:  " + number(int64_t(st.topRecord) + st.cursorRow - 1) + "     ";
        if (s.row(23).substr(0, position.size()) != position)
            fail("row 23 does not show the current record: " + s.rowTrimmed(23));
        std::string mode = s.row(23).substr(49, 13);
        bool blank = mode == std::string(13, ' ');
        if (!blank && mode != (st.insertMode ? "Insert mode  " : "Overtype mode"))
            fail("the mode indicator does not show the mode: " + mode);
        std::string column = "COL" + number(st.recordColumn) + "   ";
        if (s.row(25).substr(68, column.size()) != column)
            fail("row 25 does not show the record column: " + s.rowTrimmed(25));
        std::string totals = "Total records in file: " + number(st.recordCount) +
                             "  Record length=" + number(length);
        if (s.row(24).substr(0, totals.size()) != totals)
            fail("row 24 does not show the totals: " + s.rowTrimmed(24));
        bool lengthShown = s.row(22).substr(49, 7) == "LENGTH=";
        if (lengthShown && !lastShownLength) ++outcome.refusals;
        lastShownLength = lengthShown;
    }

    void checkFileLength() {
        auto size = int64_t(std::filesystem::file_size(s.path(fileName)));
        bool firstRecordAdded = originalCount == 0 && size == length;
        if (size != int64_t(original.size()) && !firstRecordAdded)
            fail("the data file is " + std::to_string(size) + " bytes long, not " +
                 std::to_string(original.size()));
    }

    // A row with no flag holds what the file holds (or the past-end text).
    void checkPageAgainstFile(const EditorState& st) {
        Editor& ed = *s.editor;
        auto records = fileUnderWindow(st.topRecord, st.recordCount);
        for (int r = 1; r <= windowRows; ++r) {
            const std::string& want = records[std::size_t(r - 1)].empty()
                                          ? pastEndText(length, ed.codePage)
                                          : records[std::size_t(r - 1)];
            if (!ed.page.flag(r) && ed.page.row(r) != want)
                fail("unflagged row " + std::to_string(r) + " differs from its record");
        }
        finalTop = st.topRecord;
        for (int r = 1; r <= windowRows; ++r) {
            finalRows[std::size_t(r - 1)] = ed.page.row(r);
            finalRestores[std::size_t(r - 1)] = ed.page.restore(r);
            finalFlags[std::size_t(r - 1)] = ed.page.flag(r);
        }
        finalRecords = records;
    }

    void noteFlaggedRows(const EditorState& st) {
        for (int r = 1; r <= windowRows; ++r) {
            if (!s.editor->page.flag(r)) continue;
            std::size_t index = std::size_t(st.topRecord - 1 + r - 1);
            if (mayBeWritten.size() <= index) mayBeWritten.resize(index + 1, false);
            mayBeWritten[index] = true;
        }
    }

    // --- After the end ------------------------------------------------------------------------

    void checkFileAfterwards() {
        std::string now = s.readFile(fileName);
        if (ending == Ending::undoAllAndSave) {
            checkFileAsItWas(now);
            return;
        }
        bool firstRecordAdded = originalCount == 0 && int64_t(now.size()) == length;
        ASSERT_TRUE(now.size() == original.size() || firstRecordAdded)
            << now.size() << " bytes, " << original.size() << " before";
        int64_t records = std::max<int64_t>(originalCount, firstRecordAdded ? 1 : 0);
        for (int64_t n = 1; n <= records; ++n) {
            std::size_t index = std::size_t(n - 1);
            if (index < mayBeWritten.size() && mayBeWritten[index]) continue;
            ASSERT_EQ(now.substr(index * std::size_t(length), std::size_t(length)),
                      original.substr(index * std::size_t(length), std::size_t(length)))
                << "record " << n << " changed although it was never edited";
        }
        if (!firstRecordAdded) {
            std::size_t tail = std::size_t(originalCount) * std::size_t(length);
            ASSERT_EQ(now.substr(tail), original.substr(tail)) << "the partial record changed";
        }
        checkLastPage(now);
    }

    // Undone to the start: the file as it was. A file with no whole record that gained record 1
    // keeps that length, its own bytes in place and zeros after them.
    void checkFileAsItWas(const std::string& now) {
        if (originalCount == 0 && int64_t(now.size()) == length) {
            std::string expected = original;
            expected.resize(std::size_t(length), '\0');
            ASSERT_EQ(now, expected) << "record 1, added, does not hold the file's own bytes";
            return;
        }
        ASSERT_EQ(now.size(), original.size());
        for (int64_t n = 1; n <= originalCount + 1; ++n) {
            std::size_t at = std::size_t(n - 1) * std::size_t(length);
            if (at >= now.size()) break;
            ASSERT_EQ(now.substr(at, std::size_t(length)), original.substr(at, std::size_t(length)))
                << "record " << n << " is not as it was";
        }
    }

    // Saving writes every flagged row of the last page, fitted; quitting and the end of input
    // write none of them.
    void checkLastPage(const std::string& now) {
        for (int r = 1; r <= windowRows; ++r) {
            if (!finalFlags[std::size_t(r - 1)]) continue;
            std::size_t at = std::size_t(finalTop - 1 + r - 1) * std::size_t(length);
            std::string record = at < now.size() ? now.substr(at, std::size_t(length)) : "";
            if (ending == Ending::save) {
                const std::string& restore = finalRestores[std::size_t(r - 1)];
                EXPECT_EQ(record,
                          restore.empty() ? fitted(finalRows[std::size_t(r - 1)], length) : restore)
                    << "flagged row " << r << " was not saved";
            } else if (!finalRecords[std::size_t(r - 1)].empty()) {
                EXPECT_EQ(record, finalRecords[std::size_t(r - 1)])
                    << "flagged row " << r << " reached the file without being saved";
            }
        }
    }
};

void runSoak(int seed, bool withUndo) {
    Soak soak(seed, withUndo);
    SCOPED_TRACE(soak.describe());
    soak.run();
    const Outcome& o = soak.result();
    // The keys come from the check between keys: a run that never got there checked nothing.
    EXPECT_GE(o.keys, keysPerSeed);
    EXPECT_GT(o.checks, 0);
    std::cout << "seed " << seed << ": " << soak.describe() << ": " << o.keys << " keys, "
              << o.checks << " turns checked, " << o.windowMoves << " window moves, "
              << o.recordsShown.size() << " records shown, " << o.refusals << " length refusals, "
              << o.restarts << " restarts\n";
}

class RandomKeys : public testing::TestWithParam<int> {};

TEST_P(RandomKeys, KeepTheWindowTheCursorAndTheFileConsistent) {
    runSoak(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, testing::Range(0, seeds));

class RandomKeysWithUndo : public testing::TestWithParam<int> {};

TEST_P(RandomKeysWithUndo, UndoneToTheStartLeaveTheFileAsItWas) {
    runSoak(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeysWithUndo, testing::Range(0, seeds));

}  // namespace
}  // namespace recpad::test
