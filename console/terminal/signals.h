// Signals as the terminal backend meets them. Handlers only note the signal and wake the input
// wait through a pipe; the main loop does the rest. A fault handler instead puts the terminal
// back with a fixed sequence and lets the fault take its course.
#pragma once

#include <termios.h>

namespace recpad::signals {

// The reports another program may have left switched on, which would arrive as input: mouse
// (X10, clicks, buttons, any motion, UTF-8, SGR and urxvt forms) and focus. Taking the terminal
// saves their settings (XTSAVE) and switches them off; every way out puts them back (XTRESTORE). A
// terminal that knows no save and restore ignores both, and is left with the reports off. The
// X10 mode (9) comes last: some terminals stop reading the list at a mode they do not know.
#define RECPAD_REPORT_MODES "1000;1002;1003;1004;1005;1006;1015;9"
inline constexpr char takeOverSequence[] =
    "\033[?" RECPAD_REPORT_MODES "s\033[?" RECPAD_REPORT_MODES "l\033[?1049h\033[?7l";

// Sent on every way out: attributes, cursor shape, cursor visible, autowrap, main screen, the
// reports as they were.
inline constexpr char restoreSequence[] =
    "\033[0m\033[0 q\033[?25h\033[?7h\033[?1049l\033[?" RECPAD_REPORT_MODES "r";
#undef RECPAD_REPORT_MODES

struct Pending {
    int endSignal = 0;  // SIGTERM, SIGHUP, SIGINT or SIGQUIT, if one came
    bool resize = false;
    bool stop = false;     // SIGTSTP
    bool resumed = false;  // SIGCONT
};

// Installs the handlers and the wake-up pipe; the previous dispositions are kept.
void install();
// Only the end signals, to be taken from take(), and the ignored ones: for work without a
// terminal, where a stop or a resize keeps its default action.
void installEndSignals();
// Puts the previous dispositions back.
void uninstall();
// What a fault must put back: the saved settings of standard input (null: none) and the
// descriptor of the screen taken, where the restore sequence is then written (-1: none).
void setFaultRestore(const termios* saved, int screen);

// The signal was ignored by whoever started us (nohup, a background job), and stays so.
bool ignoredAtStart(int signo);

// The read end of the wake-up pipe, to poll next to the keyboard; -1 before install.
int wakeDescriptor();
// Empties the wake-up pipe and returns the signals that came since the last call.
Pending take();

// Stops the process as SIGTSTP's default would; returns once it is continued.
void stopProcess();

// Ends the process by the signal's default action, so that the parent sees how the program
// ended; for the end signals, once the terminal is restored.
[[noreturn]] void endBySignal(int signo);

}  // namespace recpad::signals
