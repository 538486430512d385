/*
 * Runs a program on a pseudo-terminal and feeds what it writes to a libvterm emulator, so that
 * tests can type keys and look at the resulting screen. The constructor builds the emulator first
 * and then forks the child; a pipe tells the parent whether the start worked. Output moves when
 * pump is called: it keeps the raw bytes and hands them to the emulator, whose callbacks update
 * the cursor, screen and bell state. The waits pump until their condition holds or time runs out,
 * while the screen getters show what has been pumped so far. The child's exit status is collected
 * once.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace recpad::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Encodes one code point by its size: 0xE9 becomes C3 A9, 0x2500 becomes E2 94 80. Each byte after
// the first carries six bits.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The default test comes first, since libvterm marks a default colour with a flag beside its kind,
// and the same colour could also pass as an indexed one. The result is -1 for the default, the
// palette number, or -2.
int paletteIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // an RGB colour: recpad never sends one
}

// Makes the null-terminated array that execve takes. The pointers lead into the strings
// themselves, so the vector must outlive them unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The child's environment: ours, with TERM and LANG fixed and the locale overrides removed.
std::vector<std::string> childEnvironment(const Launch& launch) {
    std::vector<std::pair<std::string, std::string>> set = {{"TERM", "xterm-256color"},
                                                            {"LANG", "C.UTF-8"}};
    for (const auto& entry : launch.env) set.push_back(entry);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry = *e;
        std::string_view name = entry.substr(0, entry.find('='));
        // RECPAD_TRACE too: a program keeps a trace only where its test asks for one.
        bool replaced = name == "LC_ALL" || name == "LC_CTYPE" || name == "COLUMNS" ||
                        name == "LINES" || name == "RECPAD_TRACE";
        for (const auto& [key, value] : set) replaced = replaced || name == key;
        if (!replaced) env.emplace_back(entry);
    }
    for (const auto& [key, value] : set) env.push_back(key + "=" + value);
    return env;
}

// Whether the process is blocked in poll, where the terminal backend waits for keys.
bool blockedInPoll(pid_t pid) {
    // The file starts with the number of the system call the process is blocked in. For a running
    // process it holds a word instead, and for a pid that does not exist it cannot be opened; both
    // make the read fail and count as not waiting.
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    if (!(file >> number)) return false;
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

// What a child that could not start writes to its parent before it exits.
enum class StartStep : int { chdir, prepare, exec };
struct StartReport {
    StartStep step;
    int error;
};

[[noreturn]] void failedStart(int pipe, StartStep step) {
    const StartReport report{step, errno};
    ssize_t ignored = write(pipe, &report, sizeof report);
    (void)ignored;
    // _exit skips the exit handlers and the flushing of buffers copied from the test process by
    // the fork. 127 and 126 follow the shell's habit for a command not found and one that cannot
    // be run.
    _exit(step == StartStep::exec ? 127 : 126);
}

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

std::string describeSettings(const termios& t) {
    std::ostringstream s;
    s << std::hex << "iflag " << t.c_iflag << " oflag " << t.c_oflag << " cflag " << t.c_cflag
      << " lflag " << t.c_lflag << " cc";
    for (cc_t c : t.c_cc) s << ' ' << int(c);
    return s.str();
}

}  // namespace

// A bar can be drawn in two ways: palette colour 0 on 7 without reverse, or reverse over the
// default colours. With reverse added, 0 on 7 would show as 7 on 0 and does not count.
bool CellAttributes::reverseBar() const {
    bool explicitPair = foreground == 0 && background == 7 && !reverse;
    bool reversedDefault = reverse && foreground == -1 && background == -1;
    return explicitPair || reversedDefault;
}

bool CellAttributes::normal() const {
    return foreground == -1 && background == -1 && !reverse && !blink && !bold;
}

// --- Starting and ending --------------------------------------------------------------------

Launch PtySession::recpad() {
    Launch launch;
    launch.argv = {RECPAD_BINARY};
    return launch;
}

PtySession::PtySession(Launch launch) : width(launch.columns), height(launch.rows) {
    vt = vterm_new(height, width);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    // libvterm keeps the pointer to this table and not a copy, hence static.
    static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, onTermProp,
                                                   onBell,  nullptr, nullptr, nullptr};
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // Without this libvterm ignores the switch to the alternate screen, and the program would draw
    // over the main one.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    // The reset above has just reported the cursor's starting properties through onTermProp, which
    // is why the callbacks are set before it. terminalRestored compares with this copy.
    firstCursor = cursorState;
    startChild(launch);
}

PtySession::~PtySession() {
    // Once the status is collected the pid may belong to another process, so it must not be
    // signalled. The blocking reap returns soon, as SIGKILL cannot be caught, and leaves no
    // zombie.
    if (child > 0 && !status) {
        kill(child, SIGKILL);
        reap(true);
    }
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    vterm_free(vt);
}

// The size is set before the program starts, so that its first measure is 80 x 25.
void PtySession::startChild(const Launch& launch) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(height);
    size.ws_col = static_cast<unsigned short>(width);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return;
    }
    tcgetattr(slave, &initial);
    std::vector<std::string> env = childEnvironment(launch);
    std::vector<std::string> argv = launch.argv;
    // The child reports a failed start through this pipe; a successful exec closes it empty.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return;
    }
    child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return;
    }
    if (child == 0) {
        // The child must not hold the master: with a second copy open, closing ours in hangUp
        // would not hang up the terminal.
        close(master);
        close(report[0]);
        // Starts a new session with the slave as its controlling terminal and as descriptors 0, 1
        // and 2, which makes the child a session leader and its pid the foreground group.
        login_tty(slave);
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);  // faults are tested on purpose
        if (!launch.workingDirectory.empty() && chdir(launch.workingDirectory.c_str()) != 0)
            failedStart(report[1], StartStep::chdir);
        // Runs a function of the test in the forked process instead of a program. There is no exec
        // to close the pipe, so it is closed by hand; otherwise the parent would sit in
        // readStartReport until the function ended.
        if (launch.childMain) {
            close(report[1]);
            clearenv();
            for (std::string& entry : env) putenv(entry.data());
            _exit(launch.childMain());
        }
        if (launch.beforeExec && !launch.beforeExec()) failedStart(report[1], StartStep::prepare);
        // Runs argv[0] as a path, without a search in PATH. It returns only on failure, so the
        // line after it is the failure case.
        execve(argv[0].c_str(), pointers(argv).data(), pointers(env).data());
        failedStart(report[1], StartStep::exec);
    }
    // The parent's own write end has to go first, or the read would never see the end of the pipe.
    close(report[1]);
    readStartReport(report[0], launch);
    close(report[0]);
    // pump reads until nothing is left and sendKeys must notice a full buffer; a blocking master
    // would hold up both.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
}

// Blocks until the child has started the program or said why it could not; a child that
// could not start is reaped at once, and every wait after that fails with the reason.
void PtySession::readStartReport(int pipe, const Launch& launch) {
    StartReport got{};
    ssize_t n;
    do n = read(pipe, &got, sizeof got);
    while (n < 0 && errno == EINTR);
    // An empty read means that the write end was closed without a report, by the exec or by hand
    // before childMain.
    if (n != ssize_t(sizeof got)) return;
    reap(true);
    std::ostringstream s;
    switch (got.step) {
        case StartStep::chdir:
            s << "chdir to " << launch.workingDirectory;
            break;
        case StartStep::prepare:
            s << "the preparation before the exec";
            break;
        case StartStep::exec:
            s << "exec of " << launch.argv[0];
            break;
    }
    s << " failed: " << std::strerror(got.error) << " (errno " << got.error << ")";
    if (status && WIFEXITED(*status))
        s << "; the child exited with status " << WEXITSTATUS(*status);
    startFailure = s.str();
    ADD_FAILURE() << "the program did not start: " << startFailure;
}

// Does nothing once a status is stored. Without wait, a child that is still running leaves status
// empty; a stopped one counts as running, since waitpid is not asked about stops.
void PtySession::reap(bool wait) {
    if (child <= 0 || status) return;
    int s = 0;
    pid_t got;
    do got = waitpid(child, &s, wait ? 0 : WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == child) status = s;
}

// --- Input ----------------------------------------------------------------------------------

void PtySession::sendKeys(std::string_view bytes) {
    while (!bytes.empty() && master >= 0) {
        ssize_t wrote = write(master, bytes.data(), bytes.size());
        if (wrote > 0) {
            bytes.remove_prefix(std::size_t(wrote));
        } else if (wrote < 0 && errno == EAGAIN) {
            pump(std::chrono::milliseconds(10));  // let the program read; it may be writing
        } else if (wrote < 0 && errno != EINTR) {
            ADD_FAILURE() << "writing keys: " << std::strerror(errno);
            return;
        }
    }
}

void PtySession::resize(int columns, int rows) {
    width = columns;
    height = rows;
    // The emulator changes before the kernel is told, so that what the program draws on SIGWINCH
    // meets the new size. libvterm takes the rows first.
    vterm_set_size(vt, rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);
}

void PtySession::sendSignal(int signo) {
    if (child > 0 && !status) kill(child, signo);
}

void PtySession::hangUp() {
    // Output not yet read would be lost with the master, so it is fetched first. The -1 afterwards
    // turns pump and sendKeys into calls that do nothing.
    pump(std::chrono::milliseconds(0));
    close(master);
    master = -1;
}

// --- Output -----------------------------------------------------------------------------------

// Reads whatever the program wrote, waiting up to `within` for the first of it.
void PtySession::pump(std::chrono::milliseconds within) {
    if (master < 0) return;
    pollfd wait{master, POLLIN, 0};
    if (poll(&wait, 1, int(within.count())) <= 0) return;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(master, buffer, sizeof buffer);
        // Usually the non-blocking master is simply empty. The slave we hold open keeps the read
        // from failing with EIO when the program has ended.
        if (got <= 0) return;
        output.append(buffer, std::size_t(got));
        vterm_input_write(vt, buffer, std::size_t(got));
    }
}

int PtySession::onTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<PtySession*>(user);
    switch (prop) {
        case VTERM_PROP_ALTSCREEN:
            self->altScreen = value->boolean;
            break;
        case VTERM_PROP_CURSORVISIBLE:
            self->cursorState.visible = value->boolean;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursorState.shape = value->number;
            break;
        case VTERM_PROP_CURSORBLINK:
            self->cursorState.blink = value->boolean;
            break;
        case VTERM_PROP_MOUSE:
            self->mouseModeChanges.push_back(value->number);
            break;
        default:
            break;
    }
    return 1;
}

int PtySession::onBell(void* user) {
    ++static_cast<PtySession*>(user)->bellCount;
    return 1;
}

// --- Waiting ----------------------------------------------------------------------------------

testing::AssertionResult PtySession::waitFor(const std::function<bool()>& condition,
                                             std::string_view what,
                                             std::chrono::milliseconds within) {
    if (!startFailure.empty())
        return testing::AssertionFailure() << "waited for " << what << ", but " << startFailure;
    auto deadline = Clock::now() + within;
    for (;;) {
        pump(std::chrono::milliseconds(0));
        if (condition()) return testing::AssertionSuccess();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return failure(what);
        // An ended program writes nothing more: poll in slices so the end is noticed.
        pump(std::min(left, std::chrono::milliseconds(20)));
    }
}

testing::AssertionResult PtySession::waitForText(int row, std::string_view text,
                                                 std::chrono::milliseconds within) {
    std::string what = "row " + std::to_string(row) + " to contain \"" + std::string(text) + "\"";
    return waitFor([&] { return rowCells(row, false).find(text) != std::string::npos; }, what,
                   within);
}

// Compares the complete screen: rows past the end of the list must be blank, and expected rows
// carry no trailing blanks because rowText cuts them off. On failure it marks the rows that differ
// with an exclamation mark.
testing::AssertionResult PtySession::waitForScreen(const std::vector<std::string>& rows,
                                                   std::chrono::milliseconds within) {
    auto matches = [&] {
        for (int row = 1; row <= height; ++row) {
            std::size_t i = std::size_t(row - 1);
            if (rowText(row) != (i < rows.size() ? rows[i] : std::string())) return false;
        }
        return true;
    };
    if (waitFor(matches, "the screen", within)) return testing::AssertionSuccess();
    std::ostringstream s;
    s << "expected screen | actual screen\n";
    for (int row = 1; row <= height; ++row) {
        std::size_t i = std::size_t(row - 1);
        std::string want = i < rows.size() ? rows[i] : std::string();
        std::string have = rowText(row);
        s << (want == have ? "  " : "! ") << row << "\t[" << want << "]\n\t[" << have << "]\n";
    }
    return testing::AssertionFailure() << s.str();
}

// A process group is named by the pid of its leader, so the foreground group serves as the pid to
// look up.
testing::AssertionResult PtySession::waitUntilReading(std::chrono::milliseconds within) {
    return waitFor([&] { return blockedInPoll(foregroundGroup()); }, "a wait for a key", within);
}

// waitFor pumps while it polls for the end, so a program with much to write is not stuck on a full
// terminal. Running out of time gives an empty result, not a failure message.
std::optional<int> PtySession::waitForExit(std::chrono::milliseconds within) {
    waitFor(
        [&] {
            reap(false);
            return status.has_value();
        },
        "the end", within);
    pump(std::chrono::milliseconds(0));  // what it wrote last
    return status;
}

testing::AssertionResult PtySession::failure(std::string_view what) const {
    return testing::AssertionFailure()
           << "waited in vain for " << what << "\nscreen (cursor at " << cursor().row << ","
           << cursor().column << (cursor().visible ? ", visible" : ", hidden") << "):\n"
           << screenText();
}

// --- The screen ---------------------------------------------------------------------------------

std::string PtySession::rowText(int row) const {
    return rowCells(row, true);
}

std::string PtySession::rowCells(int row, bool trim) const {
    std::string text;
    // The length in bytes up to the last non-blank cell: for A, B and two blanks it stays at 2,
    // and the trim cuts there.
    std::size_t kept = 0;
    for (int column = 1; column <= width; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
        if (cell.chars[0] == 0 && cell.width == 0) continue;  // the right half of a wide glyph
        uint32_t c = cell.chars[0] == 0 ? ' ' : cell.chars[0];
        appendUtf8(text, c);
        for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
            appendUtf8(text, cell.chars[i]);
        if (c != ' ') kept = text.size();
    }
    if (trim) text.resize(kept);
    return text;
}

std::string PtySession::screenText() const {
    std::ostringstream s;
    for (int row = 1; row <= height; ++row) s << row << "\t[" << rowText(row) << "]\n";
    return s.str();
}

char32_t PtySession::cellGlyph(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell.chars[0] == 0 ? U' ' : char32_t(cell.chars[0]);
}

CellAttributes PtySession::attributes(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    CellAttributes a;
    a.foreground = paletteIndex(cell.fg, true);
    a.background = paletteIndex(cell.bg, false);
    a.reverse = cell.attrs.reverse;
    a.bold = cell.attrs.bold;
    a.blink = cell.attrs.blink;
    return a;
}

// Visibility, shape and blink come from the callbacks; the position is asked of libvterm at the
// call and moved from 0-based to 1-based.
CursorState PtySession::cursor() const {
    CursorState c = cursorState;
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    c.row = pos.row + 1;
    c.column = pos.col + 1;
    return c;
}

pid_t PtySession::foregroundGroup() const {
    return tcgetpgrp(master);
}

termios PtySession::currentSettings() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
}

// Reads no new output, so it judges what has been pumped; call it after waitForExit. The problems
// are gathered, so one failure names them together.
testing::AssertionResult PtySession::terminalRestored() const {
    std::ostringstream problems;
    termios now = currentSettings();
    if (!sameSettings(now, initial))
        problems << "settings differ\n  before " << describeSettings(initial) << "\n  after  "
                 << describeSettings(now) << "\n";
    if (altScreen) problems << "still on the alternate screen\n";
    CursorState c = cursor();
    if (!c.visible) problems << "cursor hidden\n";
    if (c.shape != firstCursor.shape || c.blink != firstCursor.blink)
        problems << "cursor shape " << c.shape << (c.blink ? " blinking" : " steady") << "\n";
    VTermState* state = vterm_obtain_state(vt);
    VTermValue v{};
    for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE}) {
        vterm_state_get_penattr(state, attr, &v);
        if (v.boolean) problems << "attribute " << int(attr) << " still set\n";
    }
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_FG(&v.color)) problems << "foreground colour still set\n";
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
    if (!VTERM_COLOR_IS_DEFAULT_BG(&v.color)) problems << "background colour still set\n";
    // Autowrap is looked up in the raw bytes: the last switch-off must have a switch-on somewhere
    // after it. Output without a switch-off passes.
    std::size_t wrapOff = output.rfind("\x1b[?7l");
    if (wrapOff != std::string::npos && output.find("\x1b[?7h", wrapOff) == std::string::npos)
        problems << "autowrap left off\n";
    if (problems.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << problems.str() << "screen:\n" << screenText();
}

// --- Raw output ---------------------------------------------------------------------------------

testing::AssertionResult onlyOwnControls(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        auto fail = [&](const char* what) {
            std::size_t from = i < 16 ? 0 : i - 16;
            std::ostringstream s;
            s << what << " at byte " << i << ", near:" << std::hex;
            for (std::size_t j = from; j < std::min(bytes.size(), i + 16); ++j)
                s << ' ' << int(static_cast<unsigned char>(bytes[j]));
            return testing::AssertionFailure() << s.str();
        };
        if (b == 0x1B) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return fail("ESC not starting a CSI");
            // In ESC [ ? 7 l the scan passes ? and 7 as parameter bytes and stops at l, the final
            // byte; i then moves there and the loop steps past it.
            std::size_t j = i + 2;
            while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) ++j;
            if (j >= bytes.size() || bytes[j] < 0x40 || bytes[j] > 0x7E)
                return fail("broken CSI sequence");
            i = j;
        } else if (b == 0x7F || (b < 0x20 && b != 0x07)) {
            return fail("raw control byte");
        } else if (b >= 0x80) {
            // The lead byte gives the length. Stray continuation bytes, and 0xC0 or 0xC1, which
            // could begin just overlong forms, give 0 and are refused.
            std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
            if (length == 0 || i + length > bytes.size()) return fail("not UTF-8");
            for (std::size_t j = 1; j < length; ++j)
                if ((static_cast<unsigned char>(bytes[i + j]) & 0xC0) != 0x80)
                    return fail("not UTF-8");
            i += length - 1;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace recpad::e2e
