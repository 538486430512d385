// Drawing: the terminal gets only the cells that differ from what it shows, each changed run
// placed by an absolute cursor move, and everything of one update in one write.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

#include "console/terminal/terminal.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

constexpr auto presentInterval = std::chrono::milliseconds(50);

// The clock of the periodic present, asked after every few records of a transfer: the coarse
// clock costs a small part of the precise one and lags it by at most a tick, which only ever
// makes the interval a little longer. Both count from the same start.
std::chrono::steady_clock::time_point coarseNow() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return std::chrono::steady_clock::time_point(std::chrono::seconds(now.tv_sec) +
                                                     std::chrono::nanoseconds(now.tv_nsec));
#endif
    return std::chrono::steady_clock::now();
}

// PC colour numbers to ANSI ones: the PC counts blue, green, red; ANSI red, green, blue.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct StandIn {
    char32_t glyph;
    char ascii;
};
constexpr StandIn standIns[] = {{U' ', ' '},   {0xA0, ' '},   {0x2022, '.'}, {0x00B7, '.'},
                                {0x2219, '.'}, {0x25BA, '>'}, {0x2192, '>'}, {0x25C4, '<'},
                                {0x2190, '<'}, {0x25B2, '^'}, {0x2191, '^'}, {0x25BC, 'v'},
                                {0x2193, 'v'}};

// Where the locale cannot show UTF-8: printable ASCII as it is, the rest as a look-alike, so
// that no byte 0x80-0x9F (a C1 control there) is ever sent.
char asciiStandIn(char32_t glyph) {
    if (glyph >= 0x20 && glyph < 0x7F) return char(glyph);
    constexpr std::string_view latin =
        "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (glyph >= 0xC0 && glyph <= 0xFF) return latin[glyph - 0xC0];
    if (glyph == 0x2500 || glyph == 0x2550) return '-';
    if (glyph == 0x2502 || glyph == 0x2551) return '|';
    if (glyph > 0x2500 && glyph < 0x2580) return '+';
    if (glyph >= 0x2580 && glyph < 0x25A1) return '#';
    for (const auto& [from, to] : standIns)
        if (from == glyph) return to;
    return '?';
}

// Escape sequences are put straight into the output buffer: a window's worth of runs would
// otherwise build a string for every sequence. Numbers below 1000, which is all they use.
char* putNumber(char* at, int n) {
    if (n >= 100) *at++ = char('0' + n / 100);
    if (n >= 10) *at++ = char('0' + n / 10 % 10);
    *at++ = char('0' + n % 10);
    return at;
}

char* putText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Column 1 is the default of the sequence, so it goes unsaid.
char* putCursorTo(char* at, int row, int column) {
    at = putNumber(putText(at, "\033["), row);
    if (column > 1) at = putNumber(putText(at, ";"), column);
    return putText(at, "H");
}

constexpr std::size_t cursorToMost = 3 + 3 + 1 + 3 + 1;  // ESC [ row ; column H

std::string cursorTo(int row, int column) {
    std::array<char, cursorToMost> buffer{};
    return {buffer.data(), putCursorTo(buffer.data(), row, column)};
}

std::size_t digits(int n) {
    return n >= 10 ? 2 : 1;  // rows and columns stay below 100
}

std::size_t cursorToLength(int row, int column) {
    return 3 + digits(row) + (column > 1 ? 1 + digits(column) : 0);
}

// Light grey on black is the terminal's own default pair; every other pair is explicit.
char* putAttribute(char* at, const Cell& cell) {
    if (cell.foreground == lightGrey && cell.background == black) return putText(at, "\033[0m");
    int foreground = cell.foreground & 15;
    int background = cell.background & 15;
    at = putText(at, cell.foreground >= 16 ? "\033[0;5;" : "\033[0;");
    at = putNumber(at, (foreground < 8 ? 30 : 90) + ansiColour[foreground & 7]);
    at = putNumber(putText(at, ";"), (background < 8 ? 40 : 100) + ansiColour[background & 7]);
    return putText(at, "m");
}

constexpr std::size_t attributeMost = 6 + 3 + 1 + 3 + 1;  // ESC [ 0 ; 5 ; fg ; bg m

std::string attributeOf(const Cell& cell) {
    std::array<char, attributeMost> buffer{};
    return {buffer.data(), putAttribute(buffer.data(), cell)};
}

static_assert(sizeof(Cell) == 4, "a cell compares as one word, a row of cells as bytes");

// A cell as one word: byte, foreground, background and code page in one compare.
std::uint32_t bitsOf(const Cell& cell) {
    return std::bit_cast<std::uint32_t>(cell);
}

bool sameCell(const Cell& a, const Cell& b) {
    return bitsOf(a) == bitsOf(b);
}

// The bits of a cell's word that hold its colours.
constexpr std::uint32_t colourBits = std::bit_cast<std::uint32_t>(Cell{0, 0xFF, 0xFF, 0});

bool sameAttribute(const Cell& a, const Cell& b) {
    return a.foreground == b.foreground && a.background == b.background;
}

bool sameRow(const std::array<Cell, screenColumns>& a, const std::array<Cell, screenColumns>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// The first cell from `column` on that differs, or 80 when none does; two cells to a compare.
int firstChange(const std::array<Cell, screenColumns>& want,
                const std::array<Cell, screenColumns>& have, int column) {
    for (; column + 1 < screenColumns; column += 2)
        if (std::memcmp(&want[column], &have[column], 2 * sizeof(Cell)) != 0) break;
    while (column < screenColumns && sameCell(want[column], have[column])) ++column;
    return column;
}

// The most one row can take: every cell a run of its own with its own colours.
constexpr std::size_t rowBytesMost =
    screenColumns * (cursorToMost + attributeMost + sizeof(DrawnGlyph::bytes));

void copyImage(const Console& console, ScreenImage& image) {
    for (int row = 1; row <= screenRows; ++row) image.cells[row - 1] = console.cellRow(row);
    image.cursorRow = console.cursorRow;
    image.cursorColumn = console.cursorColumn;
    image.cursorVisible = console.cursorVisible;
    image.cursorShape = console.cursorShape;
}

}  // namespace

// Code page 437 draws the PC's glyphs; another page its characters, and the CP437 glyph for a
// byte it shows none for.
void Terminal::prepareGlyphs() {
    glyphs.resize(std::size_t(codePageCount()) * 256);
    for (int page = 0; page < codePageCount(); ++page) {
        for (int byte = 0; byte < 256; ++byte) {
            auto b = static_cast<unsigned char>(byte);
            char32_t glyph =
                page > 0 && showsAsCharacter(page, b) ? codePage(page).character[b] : glyphOf(b);
            std::string drawn = utf8 ? utf8Of(glyph) : std::string(1, asciiStandIn(glyph));
            DrawnGlyph& to = glyphs[std::size_t(page) * 256 + b];
            drawn.copy(to.bytes.data(), to.bytes.size());
            to.size = static_cast<unsigned char>(drawn.size());
        }
    }
}

const DrawnGlyph& Terminal::glyphOfCell(const Cell& cell) const {
    return glyphs[std::size_t(cell.codePage) * 256 + cell.byte];
}

// The image is filled in place, not built afresh with every cell initialised first.
void Terminal::present(const Console& console) {
    repaintDue = false;
    copyImage(console, wanted);
    show(wanted);
}

void Terminal::presentIfDue(const Console& console) {
    if (frameDue()) present(console);
}

bool Terminal::frameDue() {
    if (!started) return false;
    if (serviceSignals()) repaintDue = true;
    return repaintDue || coarseNow() - lastPresent >= presentInterval;
}

constexpr std::size_t quietDrawBytes = 64;

void Terminal::show(const ScreenImage& image) {
    if (!started || !outputIsTerminal || outputBroken) return;
    lastPresent = std::chrono::steady_clock::now();
    std::string out;
    if (rows < screenRows || columns < screenColumns) {
        if (!noticeShown) drawNotice(out);
    } else {
        if (!shownValid) {
            out += "\033[0m\033[2J";
            shown = ScreenImage{};
            pen = Cell{};
            cursorKnown = false;
            shownValid = true;
        }
        std::string runs = shiftRows(image);
        runs += drawCells(image);
        // A few cells go out in one short write that the terminal shows at once; a longer
        // redraw hides the cursor so that it does not run along the changes.
        if (runs.size() > quietDrawBytes && shown.cursorVisible) {
            out += "\033[?25l";
            shown.cursorVisible = false;
        }
        out += runs;
        drawCursor(image, !runs.empty(), out);
    }
    writeOut(out);
}

// A terminal too small for the screen shows this in its place, until a resize.
// Its words are laid out to the terminal's width, a size never split, so that both sizes stay
// readable however narrow it is: with autowrap off a longer line would be cut.
void Terminal::drawNotice(std::string& out) {
    out += "\033[0m\033[?25l\033[2J";
    auto size = [](int across, int down) {
        return std::to_string(across) + " x " + std::to_string(down);
    };
    const std::string words[] = {"recpad",
                                 "needs",
                                 size(screenColumns, screenRows) + ";",
                                 "this",
                                 "terminal",
                                 "is",
                                 size(columns, rows)};
    std::string line;
    int row = 1;
    for (const std::string& word : words) {
        if (!line.empty() && int(line.size() + 1 + word.size()) > columns) {
            if (row < rows) out += cursorTo(row++, 1) + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    out += cursorTo(row, 1) + line;
    noticeShown = true;
    shownValid = false;
    pen = Cell{};
}

// Where the next changed run begins when the unchanged cells before it cost fewer bytes to send
// again than a cursor move would; 0 when a move is cheaper or the row has no more changes.
int Terminal::bridgeTo(const ScreenImage& image, int row, int column) const {
    const auto& want = image.cells[row];
    const auto& have = shown.cells[row];
    const std::uint32_t colours = bitsOf(pen) & colourBits;
    std::size_t cost = 0;
    for (int c = column; c < screenColumns; ++c) {
        const std::size_t move = cursorToLength(row + 1, c + 1);
        if (!sameCell(want[c], have[c])) return cost <= move ? c : 0;
        if ((bitsOf(want[c]) & colourBits) != colours) return 0;
        cost += glyphOfCell(want[c]).size;
        if (cost > move) return 0;
    }
    return 0;
}

// Rows that moved one row up or down as a block, as the window does on a one-record move, are
// moved on the terminal by deleting or inserting a line inside a scrolling region, so that only
// the row that came in is drawn. Gives the sequence; what the terminal shows follows it.
std::string Terminal::shiftRows(const ScreenImage& image) {
    std::array<bool, screenRows> changed{};
    bool adjacentChanges = false;
    for (int row = 0; row < screenRows; ++row) {
        changed[row] = !sameRow(image.cells[row], shown.cells[row]);
        if (row > 0 && changed[row] && changed[row - 1]) adjacentChanges = true;
    }
    if (!adjacentChanges) return {};  // a typed key or a cursor move: nothing moved
    struct Block {
        int first = 0, last = 0, by = 0, gain = 0;  // rows first..last show shown's row + by
    } best;
    for (int by : {1, -1}) {
        int first = -1, gain = 0;
        for (int row = 0; row <= screenRows; ++row) {
            int from = row + by;
            if (row < screenRows && from >= 0 && from < screenRows &&
                sameRow(image.cells[row], shown.cells[from])) {
                if (first < 0) first = row, gain = 0;
                if (changed[row]) ++gain;
                continue;
            }
            if (first >= 0 && gain > best.gain) best = {first, row - 1, by, gain};
            first = -1;
        }
    }
    if (best.gain < 2) return {};
    // Up: the line at the region's top goes and a blank one comes in at its bottom; down, the
    // other way round. The blank line takes the current colours, so those are the default.
    const int top = best.by == 1 ? best.first : best.first - 1;
    const int bottom = best.by == 1 ? best.last + 1 : best.last;
    std::string out;
    if (!sameAttribute(pen, Cell{})) out += attributeOf(Cell{});
    pen = Cell{};
    out += "\033[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
    out += cursorTo(top + 1, 1) + (best.by == 1 ? "\033[M" : "\033[L") + "\033[r";
    auto& cells = shown.cells;
    if (best.by == 1) {
        std::move(cells.begin() + top + 1, cells.begin() + bottom + 1, cells.begin() + top);
        cells[bottom].fill(Cell{});
    } else {
        std::move_backward(cells.begin() + top, cells.begin() + bottom, cells.begin() + bottom + 1);
        cells[top].fill(Cell{});
    }
    return out;
}

// Each changed run is drawn as it is found; where the unchanged cells up to the next one cost
// less than a cursor move, they are drawn too and the run goes on.
std::string Terminal::drawCells(const ScreenImage& image) {
    std::string out;
    out.reserve(4096);  // a whole window of new records, mostly without growing
    std::array<char, rowBytesMost> buffer;
    for (int row = 0; row < screenRows; ++row) {
        const auto& want = image.cells[row];
        auto& have = shown.cells[row];
        if (sameRow(want, have)) continue;
        char* at = buffer.data();
        for (int column = firstChange(want, have, 0); column < screenColumns;
             column = firstChange(want, have, column)) {
            at = putCursorTo(at, row + 1, column + 1);
            int through = column;
            for (;;) {
                column = drawFrom(at, want, have, column, through);
                through = bridgeTo(image, row, column);
                if (through <= column) break;
            }
        }
        out.append(buffer.data(), at);
        have = want;  // every cell that differed has been drawn
    }
    return out;
}

// Draws from `column` on every cell before `through`, and then each one that differs up to the
// first that does not; gives where it stopped. Each glyph's four bytes are copied whole and the
// output moves on by its length, so there is no branch on the length (the buffer has room for
// the spare bytes). The pen, the table and the output are held in locals: for the compiler, a
// store through a char pointer might change any of them. Colours compare as one masked word.
int Terminal::drawFrom(char*& at, const CellRow& want, const CellRow& have, int column,
                       int through) {
    std::uint32_t drawing = bitsOf(pen);
    const DrawnGlyph* table = glyphs.data();
    char* out = at;
    auto draw = [&](const Cell cell) {
        if (((bitsOf(cell) ^ drawing) & colourBits) != 0) {
            out = putAttribute(out, cell);
            drawing = bitsOf(cell);
        }
        const DrawnGlyph& glyph = table[std::size_t(cell.codePage) * 256 + cell.byte];
        std::memcpy(out, glyph.bytes.data(), glyph.bytes.size());
        out += glyph.size;
    };
    for (; column < through; ++column) draw(want[column]);
    for (; column < screenColumns && !sameCell(want[column], have[column]); ++column)
        draw(want[column]);
    pen = std::bit_cast<Cell>(drawing);
    at = out;
    return column;
}

// The cursor is placed again only when it moved or drawing moved it.
void Terminal::drawCursor(const ScreenImage& image, bool drew, std::string& out) {
    if (!cursorKnown || image.cursorShape != shown.cursorShape)
        out += image.cursorShape == CursorShape::insert ? "\033[6 q" : "\033[0 q";
    bool moved = drew || !cursorKnown || image.cursorRow != shown.cursorRow ||
                 image.cursorColumn != shown.cursorColumn || !shown.cursorVisible;
    if (image.cursorVisible && moved)
        out += cursorTo(image.cursorRow, std::min(image.cursorColumn, screenColumns));
    if (!cursorKnown || image.cursorVisible != shown.cursorVisible)
        out += image.cursorVisible ? "\033[?25h" : "\033[?25l";
    shown.cursorRow = image.cursorRow;
    shown.cursorColumn = image.cursorColumn;
    shown.cursorVisible = image.cursorVisible;
    shown.cursorShape = image.cursorShape;
    cursorKnown = true;
}

void Terminal::ringBell() {
    if (started && outputIsTerminal) writeOut("\a");
}

// One write, retried until it is all out; a terminal that is gone gets nothing more.
void Terminal::writeOut(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && !outputBroken) {
        ssize_t wrote = write(screen, bytes.data() + done, bytes.size() - done);
        if (wrote > 0) {
            done += std::size_t(wrote);
        } else if (wrote < 0 && errno == EAGAIN) {
            pollfd out{screen, POLLOUT, 0};
            if (poll(&out, 1, 1000) == 0) outputBroken = true;
        } else if (wrote == 0 || errno != EINTR) {
            outputBroken = true;
        }
    }
    if (done > 0) trace.output(std::string_view(bytes).substr(0, done));
}

}  // namespace recpad
