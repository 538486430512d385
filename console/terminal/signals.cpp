// Handlers only set flags and write the wake-up pipe: everything else would not be safe inside
// a signal handler. The fault handler is the exception, and uses only write and tcsetattr.
#include "console/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace recpad::signals {

namespace {

constexpr int endSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int eventSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
constexpr int faultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A file-size limit must arrive as EFBIG, a closed pipe as EPIPE.
constexpr int ignoredSignals[] = {SIGXFSZ, SIGPIPE};

int wakePipe[2] = {-1, -1};
std::atomic<int> endSignal = 0;
std::atomic<bool> resizeFlag = false, stopFlag = false, resumedFlag = false;
// Set before the pipe is written: long work asks for signals after every few records, and
// must not pay a read of the pipe each time.
std::atomic<bool> woken = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

termios faultTermios{};
volatile sig_atomic_t faultHasTermios = 0, faultScreen = -1;

struct sigaction previous[NSIG];
bool installed = false;      // every handler
bool endsInstalled = false;  // the end signals' and the ignored ones only

void wake() {
    int savedErrno = errno;
    char byte = 0;
    woken = true;
    ssize_t ignored = write(wakePipe[1], &byte, 1);  // a full pipe already wakes the loop
    (void)ignored;
    errno = savedErrno;
}

void onSignal(int signo) {
    switch (signo) {
        case SIGWINCH:
            resizeFlag = true;
            break;
        case SIGTSTP:
            stopFlag = true;
            break;
        case SIGCONT:
            resumedFlag = true;
            break;
        default:
            endSignal = signo;
    }
    wake();
}

// A real fault faults again on return, now under the previous handler (the default, or a
// sanitizer's); a fault signal sent by kill is raised again instead.
void onFault(int signo, siginfo_t* info, void*) {
    if (faultScreen >= 0) {
        ssize_t ignored = write(faultScreen, restoreSequence, sizeof restoreSequence - 1);
        (void)ignored;
    }
    if (faultHasTermios) tcsetattr(STDIN_FILENO, TCSANOW, &faultTermios);
    sigaction(signo, &previous[signo], nullptr);
    if (info->si_code <= 0) raise(signo);
}

void setAction(int signo, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, &previous[signo]);
}

}  // namespace

void installEndSignals() {
    if (endsInstalled) return;
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    // Restarted calls keep file input and output free of EINTR; poll is interrupted anyway.
    for (int signo : endSignals) {
        setAction(signo, onSignal, SA_RESTART);
        // One ignored by whoever started us (nohup, a background job) stays ignored.
        if (previous[signo].sa_handler == SIG_IGN) sigaction(signo, &previous[signo], nullptr);
    }
    for (int signo : ignoredSignals) setAction(signo, SIG_IGN, 0);
    endsInstalled = true;
}

void install() {
    if (installed) return;
    installEndSignals();
    for (int signo : eventSignals) setAction(signo, onSignal, SA_RESTART);
    for (int signo : faultSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFault;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(signo, &action, &previous[signo]);
    }
    installed = true;
}

void uninstall() {
    if (!endsInstalled) return;
    for (int signo : endSignals) sigaction(signo, &previous[signo], nullptr);
    for (int signo : ignoredSignals) sigaction(signo, &previous[signo], nullptr);
    if (installed) {
        for (int signo : eventSignals) sigaction(signo, &previous[signo], nullptr);
        for (int signo : faultSignals) sigaction(signo, &previous[signo], nullptr);
    }
    installed = endsInstalled = false;
}

void setFaultRestore(const termios* saved, int screen) {
    faultHasTermios = 0;
    if (saved) faultTermios = *saved;
    faultHasTermios = saved != nullptr;
    faultScreen = screen;
}

bool ignoredAtStart(int signo) {
    return endsInstalled && previous[signo].sa_handler == SIG_IGN;
}

int wakeDescriptor() {
    return wakePipe[0];
}

Pending take() {
    // Every handler sets its flag before it wakes, so nothing woken is nothing pending. A
    // signal that comes after the exchange wakes again: its byte is drained by the next call
    // and the wait on the pipe never spins.
    if (!woken.load(std::memory_order_relaxed) || !woken.exchange(false)) return {};
    char buffer[64];
    while (wakePipe[0] >= 0 && read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
    Pending pending;
    pending.endSignal = endSignal.exchange(0);
    pending.resize = resizeFlag.exchange(false);
    pending.stop = stopFlag.exchange(false);
    pending.resumed = resumedFlag.exchange(false);
    return pending;
}

void stopProcess() {
    struct sigaction stop {
    }, ours{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

void endBySignal(int signo) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signo, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signo);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signo);
    _exit(128 + signo);  // the end signals' default is to end, so this is not reached
}

}  // namespace recpad::signals
