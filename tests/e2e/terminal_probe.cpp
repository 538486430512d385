#include "terminal_probe.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "console/screen/console.h"
#include "console/terminal/terminal.h"
#include "tests/support/text.h"

namespace recpad::e2e::probe {

namespace {

// Rows and columns count from 1, the cells from 0: row 20, column 1 is cells[19][0].
void put(ScreenImage& image, int row, int column, std::string_view text, int fg = lightGrey,
         int bg = black) {
    for (char c : text)
        image.cells[row - 1][column++ - 1] =
            Cell{static_cast<unsigned char>(c), static_cast<unsigned char>(fg),
                 static_cast<unsigned char>(bg)};
}

// Waits for a key without presenting the console, which would cover a hand-made image.
void awaitKey(Terminal& terminal, Console& console) {
    while (console.pendingKeys.empty())
        if (!terminal.readInput(console)) return;
}

Key waitKey(Console& console) {
    for (;;) {
        const Key key = console.pollKey();
        if (!key.empty()) return key;
    }
}

// As main does: the body's end, whatever kind, then the terminal put back.
template <typename Body>
int run(Body body) {
    Terminal terminal;
    terminal.start();
    Console console;
    console.terminal = terminal.link();
    try {
        body(terminal, console);
    } catch (const ProgramEnd&) {
    }
    terminal.restore();
    return 0;
}

}  // namespace

int glyphs() {
    return run([](Terminal& terminal, Console& console) {
        ScreenImage image;
        put(image, 1, 1, "glyphs");
        // Byte 0xCD (205) goes to cells[14][26], which is row 15, column 27.
        for (int b = 0; b < 256; ++b)
            image.cells[2 + b / 16][2 * (b % 16)].byte = static_cast<unsigned char>(b);
        put(image, 20, 1, "REVERSE", black, lightGrey);
        put(image, 21, 1, "BRIGHT", 14, 1);
        put(image, 22, 1, "BLINK", 16 + 4, black);
        terminal.show(image);
        awaitKey(terminal, console);
    });
}

int keys() {
    return run([](Terminal&, Console& console) {
        console.printText("keys:");
        for (int count = 1;; ++count) {
            const Key key = waitKey(console);
            console.moveCursor(2, 1);
            console.printText("key " + keyTraced(key) + "        ");
            console.moveCursor(3, 1);
            console.printText("count " + std::to_string(count));
            if (key == Key::byte('q')) return;
        }
    });
}

int line() {
    return run([](Terminal&, Console& console) {
        console.moveCursor(10, 1, 1);
        std::string text = console.readLine("Line: ");
        console.moveCursor(12, 1);
        console.printText("Got: " + support::hex(text));
        waitKey(console);
    });
}

int fault() {
    return run([](Terminal&, Console& console) {
        console.printText("fault");
        waitKey(console);
        // abort neither returns nor throws, so the catch and the restore in run are not reached:
        // this ending leaves the terminal to be put back some other way.
        std::abort();
    });
}

}  // namespace recpad::e2e::probe
