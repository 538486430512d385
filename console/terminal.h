// The terminal backend: raw mode, alternate screen, CP437 glyphs in UTF-8, and output of only
// the cells that differ from what the terminal already shows.
#pragma once

#include <chrono>
#include <string>

namespace recpad {

class Console;

class Terminal {
public:
    // Takes over the terminal on standard input and output. False when stdin is no terminal;
    // keys are then read from stdin as bytes all the same.
    bool start();
    // Puts every setting back as it was; safe to call more than once.
    void restore();

    // Sends the differences between the console model and the terminal, in one write.
    void present(const Console& console);
    // As present, but at most every 50 ms: for long work that keeps printing.
    void presentIfDue(const Console& console);
    void ringBell();

    // Blocks until input (decoded keys appended to console.pendingKeys), a resize (repaint),
    // or a signal that ends the program (throws ProgramEnd). Returns false at end of input.
    bool readInput(Console& console);
    // Drops every key typed but not yet read.
    void discardInput(Console& console);

    bool isTerminal() const { return started; }

private:
    bool started = false;
    std::chrono::steady_clock::time_point lastPresent{};
};

}  // namespace recpad
