// The terminal backend: raw mode, alternate screen, CP437 glyphs in UTF-8, and output of only
// the cells that differ from what the terminal already shows.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "console/screen/console.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/trace.h"

namespace recpad {

// What the terminal is to show: the cells and the cursor of the 25 x 80 screen.
struct ScreenImage {
    std::array<std::array<Cell, screenColumns>, screenRows> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;  // 81, past the end of the row, is drawn at 80
    bool cursorVisible = false;
    CursorShape cursorShape = CursorShape::normal;
};

// A byte as the terminal draws it: its UTF-8 (or ASCII stand-in), at most three bytes. Eight
// bytes in all, so that a look-up is a shift.
struct alignas(8) DrawnGlyph {
    std::array<char, 4> bytes{};
    unsigned char size = 0;
};

class Terminal {
  public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() { restore(); }

    // Takes over standard input and output: raw mode when stdin is a terminal, the alternate
    // screen when stdout is one. Keys are read from stdin either way (as bytes with the same
    // decoding when it is a file or a pipe). With the keyboard a terminal and stdout not
    // (recpad > out.txt), the screen is drawn on the controlling terminal, /dev/tty; with no
    // terminal at all nothing is drawn.
    void start();
    // Puts every setting back as it was; safe to call more than once.
    void restore();

    // Sends the differences between the console model and the terminal, in one write.
    void present(const Console& console);
    // As present, but at most every 50 ms: for long work that keeps printing.
    void presentIfDue(const Console& console);
    // A frame is due: 50 ms have passed since the last, or a resize or a continue wants a
    // repaint. An end signal that came is thrown here (ProgramEnd), as at any present.
    bool frameDue();
    // The same for any image: lets a test program show bytes the output rules treat as controls.
    void show(const ScreenImage& image);
    void ringBell();

    // Blocks until input (decoded keys appended to console.pendingKeys), a resize (repaint),
    // or a signal that ends the program (throws ProgramEnd). Returns false at end of input.
    bool readInput(Console& console);
    // Appends the keys typed so far without waiting for any; services signals as readInput
    // does. A lone Esc, or the start of a sequence, is decoded once it has stood the timeout.
    void takeWaitingInput(Console& console);
    // Drops every key typed but not yet read.
    void discardInput(Console& console);

    // The keyboard and the screen are a terminal: known once start has run.
    bool interactive() const { return inputIsTerminal && outputIsTerminal; }

    // What a console needs of this terminal; the terminal must outlive the console's use of it.
    TerminalLink link();

  private:
    bool started = false;
    std::chrono::steady_clock::time_point lastPresent{};
    bool repaintDue = false;  // a signal asked for a frame that was not sent yet

    bool inputIsTerminal = false;
    bool outputIsTerminal = false;  // the screen is drawn
    int screen = -1;                // where: standard output, or /dev/tty opened by start
    bool outputBroken = false;      // the terminal went away: nothing more is written
    bool utf8 = true;               // the locale's character set; else ASCII stand-ins
    bool haveSaved = false;
    termios saved{};  // standard input's settings before the start
    int rows = screenRows, columns = screenColumns;

    std::vector<DrawnGlyph> glyphs;  // each byte as drawn, 256 per code page
    ScreenImage wanted;              // what the console holds, for present
    ScreenImage shown;               // what the terminal shows now
    bool shownValid = false;         // false: repaint in full
    bool noticeShown = false;        // the too-small notice is on the terminal
    bool cursorKnown = false;        // shown's cursor state is the terminal's
    Cell pen{};                      // the attribute the terminal draws with now

    std::string input;                                     // bytes read but not yet decoded
    std::chrono::steady_clock::time_point inputArrived{};  // of the last bytes read
    KeyDecoder decoder;  // with the Backspace key's byte and the paste under way
    bool inputEnded = false;
    Trace trace;  // RECPAD_TRACE: the bytes written and the keys decoded

    void prepareGlyphs();
    const DrawnGlyph& glyphOfCell(const Cell& cell) const;
    void takeOver();
    void giveBack();
    void measure();
    bool serviceSignals();
    void drawNotice(std::string& out);
    std::string shiftRows(const ScreenImage& image);
    std::string drawCells(const ScreenImage& image);
    using CellRow = std::array<Cell, screenColumns>;
    int drawFrom(char*& at, const CellRow& want, const CellRow& have, int column, int through);
    int bridgeTo(const ScreenImage& image, int row, int column) const;
    void drawCursor(const ScreenImage& image, bool drew, std::string& out);
    void writeOut(const std::string& bytes);
    void readSome();
    bool waitForKey(Console& console);
    bool decodeInput(Console& console, bool final);
};

}  // namespace recpad
