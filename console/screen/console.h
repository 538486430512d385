// The 25 x 80 text console: cells, cursor, scrolling region, attribute, bell and keyboard.
// Every output rule runs on this model; a terminal backend, when attached, only mirrors it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/keys.h"

namespace recpad {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;

// The two colour pairs the editor uses; any 0-31 / 0-15 pair is accepted.
inline constexpr int lightGrey = 7;
inline constexpr int black = 0;

struct Cell {
    unsigned char byte = ' ';
    unsigned char foreground = lightGrey;
    unsigned char background = black;
    unsigned char codePage = 0;  // the code page the byte is drawn in (code_pages.h); 0 is 437
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { normal, insert };

// A line typed in a code page (code_pages.h): each character is kept as the page's byte for it,
// as typing into a record keeps it, and drawn in the page. One the page cannot hold is not
// typed: the bell rings and `refused` is told the character.
struct PageTyping {
    int codePage = 0;
    std::function<void(char32_t)> refused;
};

class Console;

// What the console needs of a terminal, when the program runs on one: main fills it in from the
// terminal backend, so the console itself knows nothing of terminals. Empty in tests.
struct TerminalLink {
    std::function<void(const Console&)> present;       // show the model now
    std::function<void(const Console&)> presentIfDue;  // the same, at most every 50 ms
    std::function<bool()> frameDue;                    // presentIfDue would show it now
    std::function<void()> ringBell;                    // at every bell, set or not with the rest
    // Waits for input, appending decoded keys to pendingKeys; false at the end of input.
    std::function<bool(Console&)> readInput;
    std::function<void(Console&)> discardInput;  // drops every key typed but not yet read
    // Appends the keys typed so far without waiting; for long work that may be cancelled.
    std::function<void(Console&)> takeWaitingInput;
    explicit operator bool() const { return static_cast<bool>(readInput); }
};

class Console {
  public:
    // Output (rules of the console: controls, fit rule, past-the-end cursor, new lines).
    void printText(std::string_view text, bool endLine = false);
    void printNumber(int32_t value, bool endLine = false);
    // Each byte into one cell, none acted on, drawn as its character in the code page; a byte
    // the page shows no character for is its CP437 glyph in reverse. Cut at column 80.
    void printInCodePage(std::string_view bytes, int codePage);
    // Each byte into one cell in the current colours, none acted on, cut at column 80: for
    // text made of display codes already, such as a window row.
    void printCells(std::string_view bytes);
    void newLine();
    void tabTo(int n);
    void setScrollRegion(int top, int bottom);
    void resetScrollRegion();
    void clearScreen();
    void clearRegion();
    static constexpr int keepVisibility = -1;
    // Passed as row or column to moveCursor: that coordinate stays as it is.
    static constexpr int keepPlace = std::numeric_limits<int>::min();
    void moveCursor(int row, int column, int visibility = keepVisibility);
    int currentRow() const;
    int currentColumn() const;
    void setColours(int foreground, int background);
    void bell();
    // Long work asks this before it writes a figure that keeps changing, and writes it only
    // then: true when the terminal takes its next frame (at most every 50 ms), and always with
    // no terminal, where the model is all there is to see.
    bool frameDue();

    // Input. pollKey gives a key, or an empty one (nothing yet). On a terminal it blocks in
    // poll(2) until there is something to return, so callers may loop on it freely.
    Key pollKey();
    void discardPendingKeys();
    // For long work that the user may stop, asked as often as it likes (every block of a file):
    // true when Esc or Ctrl-C has been typed, which is then dropped with the keys before it;
    // other keys typed meanwhile stay waiting for pollKey. It looks at the keyboard at most
    // every few milliseconds, with a poll(2) that does not wait, so it costs no system call per
    // record; a lone Esc counts once the escape timeout has shown it is no sequence.
    bool cancelKeyTyped();
    std::string readLine(std::string_view prompt);
    // As readLine, at a prompt that may be left with nothing done: Esc or Ctrl-C ends the
    // input with no answer, where readLine empties the line at Esc and breaks at Ctrl-C.
    std::optional<std::string> readLineOrLeave(std::string_view prompt);
    // As readLineOrLeave, the line typed in a code page: the answer is the page's bytes.
    std::optional<std::string> readLineOrLeave(std::string_view prompt, const PageTyping& typing);
    // As readLine, for an answer given beforehand: the prompt, the answer echoed as if typed,
    // the line end; no key is read.
    std::string answerLine(std::string_view prompt, std::string_view answer);

    // Keys waiting to be read: the terminal backend fills this, scenario tests script it.
    // When it is empty and no terminal is attached, input has ended.
    std::deque<Key> pendingKeys;
    // Called on entry to every pollKey, before the keys waiting are looked at: a test watches
    // the program between keys there, and may queue the next ones. Empty in the program.
    std::function<void()> beforePoll;

    // The model, read by the terminal backend and by tests.
    const Cell& cell(int row, int column) const { return cells[row - 1][column - 1]; }
    const std::array<Cell, screenColumns>& cellRow(int row) const { return cells[row - 1]; }
    std::string rowText(int row) const;  // the 80 bytes of a row
    int cursorRow = 1;                   // 1-25
    int cursorColumn = 1;                // 1-81; 81 means past the end of the row
    bool cursorVisible = false;
    CursorShape cursorShape = CursorShape::normal;
    int regionTop = 1;
    int regionBottom = 24;
    int foreground = lightGrey;
    int background = black;

    // The backend, when the program runs on a real terminal.
    TerminalLink terminal;
    // True when the keys come from a terminal and the screen is drawn on one: the closing
    // dialogue is shown.
    bool interactive = false;

    // Everything the screen shows, to be put back as it was after a screen of another kind.
    struct Picture {
        std::array<std::array<Cell, screenColumns>, screenRows> cells;
        int cursorRow, cursorColumn, regionTop, regionBottom, foreground, background;
        bool cursorVisible;
        CursorShape cursorShape;
    };
    Picture picture() const;
    void show(const Picture& p);

  private:
    friend class LineInput;  // the line input redraws its own cells (line_input.h)

    std::array<std::array<Cell, screenColumns>, screenRows> cells{};
    std::uint64_t scrollCount = 0;  // region scrolls so far: lets the line input follow its text
    std::chrono::steady_clock::time_point keyboardLooked{};  // by cancelKeyTyped, last

    void putByte(unsigned char byte);
    void putPageByte(unsigned char byte, int codePage);  // as printInCodePage draws it
    void outputByte(unsigned char byte);
    void startItem(std::size_t length);
    void printItem(std::string_view text, bool endLine, bool plain);
    void stepCursor(int rows, int columns);
    bool newLineScrolls() const;
    void scrollRegionUp();
    void blankRow(int row);
    Cell penCell(unsigned char byte) const;  // a byte in the current colours
    Cell pageCell(unsigned char byte, int codePage) const;
};

}  // namespace recpad
