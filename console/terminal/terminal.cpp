// The terminal backend's life and input: raw mode and the alternate screen, signals, and the
// wait for keys. Drawing is in terminal_screen.cpp.
#include "console/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "base/keys.h"
#include "base/program_end.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/signals.h"

namespace recpad {

namespace {

// How long a lone Esc, or the start of a sequence, waits for the rest of it.
constexpr int escapeTimeoutMs = 40;

bool localeIsUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string previous = current ? current : "C";
    std::setlocale(LC_CTYPE, "");
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, previous.c_str());  // the program itself works in bytes
    return utf8;
}

// Keys arrive as bytes, Enter as 13; Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-Z are keys too.
termios rawMode(termios t) {
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // A read after poll reports input never blocks, and 0 bytes then means the end.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// A closed standard descriptor would go to the next file opened, the wake-up pipe or a data
// file, and keys would then be read from it: each is opened on /dev/null instead, so that
// closed input reads as its end and nothing meant for the screen reaches a file.
void openMissingStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// The controlling terminal, for a screen whose standard output is redirected; -1 when there is
// none to open.
int openControllingTerminal() {
    const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && isatty(fd) != 1) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// --- Taking over and giving back ----------------------------------------------------------

void Terminal::start() {
    if (started) return;
    openMissingStandardDescriptors();
    inputIsTerminal = isatty(STDIN_FILENO) == 1;
    outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    screen = STDOUT_FILENO;
    if (inputIsTerminal && !outputIsTerminal) {
        const int tty = openControllingTerminal();
        if (tty >= 0) screen = tty;
        outputIsTerminal = tty >= 0;
    }
    utf8 = localeIsUtf8();
    prepareGlyphs();
    haveSaved = inputIsTerminal && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveSaved && saved.c_cc[VERASE] != _POSIX_VDISABLE) decoder.erase = saved.c_cc[VERASE];
    if (const std::string why = trace.openFromEnvironment(); !why.empty())
        std::fprintf(stderr, "recpad: %s\n", why.c_str());
    signals::install();
    started = true;
    takeOver();
}

TerminalLink Terminal::link() {
    return {
        .present = [this](const Console& console) { present(console); },
        .presentIfDue = [this](const Console& console) { presentIfDue(console); },
        .frameDue = [this] { return frameDue(); },
        .ringBell = [this] { ringBell(); },
        .readInput = [this](Console& console) { return readInput(console); },
        .discardInput = [this](Console& console) { discardInput(console); },
        .takeWaitingInput = [this](Console& console) { takeWaitingInput(console); },
    };
}

void Terminal::restore() {
    if (!started) return;
    giveBack();
    signals::uninstall();
    if (screen != STDOUT_FILENO) close(screen);
    screen = -1;
    started = false;
}

void Terminal::takeOver() {
    if (haveSaved) {
        termios raw = rawMode(saved);
        tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    }
    if (outputIsTerminal) writeOut(signals::takeOverSequence);  // no autowrap: column 80 is safe
    signals::setFaultRestore(haveSaved ? &saved : nullptr, outputIsTerminal ? screen : -1);
    measure();
    shownValid = false;
    noticeShown = false;
}

void Terminal::giveBack() {
    if (outputIsTerminal) writeOut(signals::restoreSequence);
    if (haveSaved) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    signals::setFaultRestore(nullptr, -1);
}

void Terminal::measure() {
    winsize size{};
    int fd = outputIsTerminal ? screen : STDIN_FILENO;
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = screenRows;
        columns = screenColumns;
    }
    trace.size(rows, columns);
}

// True when the terminal must be repainted in full. An end signal ends the program here, in
// the main loop, never in the handler.
bool Terminal::serviceSignals() {
    signals::Pending pending = signals::take();
    if (pending.endSignal != 0) {
        throw ProgramEnd{.kind = ProgramEnd::Kind::signal, .signalNumber = pending.endSignal};
    }
    bool repaint = false;
    if (pending.stop) {
        giveBack();
        signals::stopProcess();
        pending.resumed = true;
    }
    if (pending.resumed) {
        takeOver();
        repaint = true;
    }
    if (pending.resize) {
        measure();
        shownValid = noticeShown = false;
        repaint = true;
    }
    return repaint;
}

// --- Input ----------------------------------------------------------------------------------

// The clock of the periodic present restarts with each key: the work a key starts reaches the
// terminal whole when the program next waits, not half done because the wait itself was long.
bool Terminal::readInput(Console& console) {
    bool got = waitForKey(console);
    lastPresent = std::chrono::steady_clock::now();
    return got;
}

bool Terminal::waitForKey(Console& console) {
    if (!started) return false;
    for (;;) {
        if (serviceSignals()) {
            present(console);
            return true;
        }
        if (decodeInput(console, false)) return true;
        if (inputEnded && decodeInput(console, true)) return true;
        // A terminal's input ends only when it hangs up, which is SIGHUP's to tell, whichever
        // of the two the program meets first (unless whoever started us ignores SIGHUP).
        if (inputEnded && inputIsTerminal && !signals::ignoredAtStart(SIGHUP))
            throw ProgramEnd{.kind = ProgramEnd::Kind::signal, .signalNumber = SIGHUP};
        if (inputEnded) return false;
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {signals::wakeDescriptor(), POLLIN, 0}};
        // A paste whose end marker never came ends with the pause, not at some later key.
        int ready = poll(waits, 2, input.empty() && !decoder.pasting ? -1 : escapeTimeoutMs);
        if (ready < 0 && errno != EINTR) inputEnded = true;  // nothing left to wait on
        if (ready == 0 && decodeInput(console, true)) return true;
        if (ready == 0) decoder.pasting = false;
        if (ready > 0 && waits[0].revents != 0) readSome();
    }
}

void Terminal::takeWaitingInput(Console& console) {
    if (!started) return;
    if (serviceSignals()) present(console);
    pollfd wait = {STDIN_FILENO, POLLIN, 0};
    if (!inputEnded && poll(&wait, 1, 0) > 0) readSome();
    while (decodeInput(console, false)) {
    }
    const bool timedOut = std::chrono::steady_clock::now() - inputArrived >=
                          std::chrono::milliseconds(escapeTimeoutMs);
    if (!input.empty() && (inputEnded || timedOut)) {
        while (decodeInput(console, true)) {
        }
    }
}

void Terminal::readSome() {
    char buffer[4096];
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
        input.append(buffer, std::size_t(got));
        inputArrived = std::chrono::steady_clock::now();
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN))
        inputEnded = true;  // end of file, or the terminal hung up (EIO)
}

// Appends the complete keys in the buffer. From a file or a pipe one key at a time: the bytes
// there are a script, and discarding typed-ahead keys must not eat an arbitrary part of it.
bool Terminal::decodeInput(Console& console, bool final) {
    bool any = false;
    while (!input.empty() && (inputIsTerminal || !any)) {
        DecodedKey decoded = decoder.next(input, final);
        if (decoded.status == DecodedKey::Status::incomplete) break;
        if (decoded.status == DecodedKey::Status::key) {
            trace.key(decoded.key);
            console.pendingKeys.push_back(decoded.key);
            any = true;
        }
        input.erase(0, decoded.used);
    }
    return any;
}

void Terminal::discardInput(Console& console) {
    if (inputIsTerminal) {
        tcflush(STDIN_FILENO, TCIFLUSH);
        input.clear();
        decoder.pasting = false;  // its end marker may be among what was dropped
    }
    console.pendingKeys.clear();
}

}  // namespace recpad
