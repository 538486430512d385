#include "app/guess_command.h"

#include <iostream>
#include <string>

#include "app/options.h"
#include "base/program_end.h"
#include "files/file_probe.h"
#include "files/file_sample.h"
#include "records/guess_lines.h"
#include "records/length_guess.h"
#include "text/code_pages.h"
#include "text/display_codes.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

// A line as UTF-8, each byte its glyph: no byte of the file reaches the output as a control.
// A record is shown as the window shows it: in code page 437 with its display codes; in
// another page each byte as the character it stands for, or as its CP437 glyph where the page
// has none to show (the window marks those by their colours).
std::string outputLine(const GuessLine& line, int page) {
    const std::string cells = line.record && page == 0 ? shownAsInWindow(line.text) : line.text;
    std::string out;
    for (char c : cells) {
        const auto byte = static_cast<unsigned char>(c);
        out += line.record && page != 0 && showsAsCharacter(page, byte)
                   ? utf8Of(codePage(page).character[byte])
                   : glyphUtf8(byte);
    }
    return out;
}

int guess(const GuessCommand& command) {
    const FileProbe probe = probeFile(command.fileName, OpenFor::reading);
    const FileSample sample = probe.exists && probe.length > 0
                                  ? readFileSample(command.fileName, guessHeadBytes, guessTailBytes)
                                  : FileSample{};
    if (!sample.exists || sample.length == 0) {
        std::cerr << "recpad: " << command.fileShown << ": No such file.\n" << std::flush;
        return refusedStatus;
    }
    std::string text;
    for (const GuessLine& line :
         likelyLengthLines({sample.head, sample.tail, sample.length}, command.codePage))
        text += outputLine(line, command.codePage) + "\n";
    std::cout << text << std::flush;
    return std::cout ? 0 : refusedStatus;
}

}  // namespace

int runGuess(const GuessCommand& command) {
    try {
        return guess(command);
    } catch (const ProgramEnd& end) {
        if (end.kind == ProgramEnd::Kind::error) std::cerr << errorReport(end) << "\n";
        std::cerr << std::flush;
        return exitStatus(end);
    }
}

}  // namespace recpad
