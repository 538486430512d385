#!/usr/bin/env python3
"""Runs a recpad binary in an 80x25 pseudo-terminal through its first dialogue: waits for the
file-name prompt, breaks it with Ctrl-C, answers the closing dialogue and expects a clean end.

The output is read through a small VT100 screen model, because recpad sends only the cells that
change: the words of a prompt on a blank screen arrive as separate runs, not as one string.
Every wait is for a condition on the screen or the process, with a deadline.
"""

import codecs
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

ROWS, COLS = 25, 80
PROMPT = "Name of file to edit (CTRL-C to exit): "
CLOSING = "Hit any key to return to system"


class Screen:
    """Enough of a VT100/xterm to follow cursor moves, erases, scrolling and text."""

    def __init__(self):
        self.cells = [[" "] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.top, self.bottom = 0, ROWS - 1
        self.wrap_pending = False
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.state = "ground"
        self.seq = ""
        self.replies = b""
        self.raw = b""

    def feed(self, data):
        self.raw += data
        for ch in self.decoder.decode(data):
            self.step(ch)

    def step(self, ch):
        if self.state == "ground":
            self.ground(ch)
        elif self.state == "esc":
            self.escape(ch)
        elif self.state == "csi":
            self.seq += ch
            if "\x40" <= ch <= "\x7e":
                self.csi(self.seq)
                self.state = "ground"
        elif self.state == "osc":
            if ch == "\x07":
                self.state = "ground"
            elif ch == "\x1b":
                self.state = "esc"
        elif self.state == "charset":
            self.state = "ground"

    def ground(self, ch):
        if ch == "\x1b":
            self.state = "esc"
        elif ch == "\r":
            self.col, self.wrap_pending = 0, False
        elif ch == "\n":
            self.line_feed()
        elif ch == "\b":
            self.col, self.wrap_pending = max(0, self.col - 1), False
        elif ch == "\t":
            self.col = min(COLS - 1, (self.col // 8 + 1) * 8)
        elif ch >= " " and ch != "\x7f":
            if self.wrap_pending:
                self.col, self.wrap_pending = 0, False
                self.line_feed()
            self.cells[self.row][self.col] = ch
            if self.col == COLS - 1:
                self.wrap_pending = True
            else:
                self.col += 1

    def escape(self, ch):
        self.state = "ground"
        if ch == "[":
            self.state, self.seq = "csi", ""
        elif ch == "]":
            self.state = "osc"
        elif ch in "()*+":
            self.state = "charset"
        elif ch == "c":
            self.__init__()
        elif ch == "M":
            if self.row == self.top:
                self.scroll_down(1)
            else:
                self.row = max(0, self.row - 1)

    def line_feed(self):
        if self.row == self.bottom:
            self.scroll_up(1)
        elif self.row < ROWS - 1:
            self.row += 1

    def scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * COLS)

    def scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * COLS)

    def csi(self, seq):
        final, body = seq[-1], seq[:-1]
        private = body.startswith("?")
        fields = body.lstrip("?>= ").rstrip(" ").split(";")
        nums = [int(f) if f.isdigit() else 0 for f in fields]
        first = nums[0] if nums else 0
        count = max(1, first)
        self.wrap_pending = False
        if final in "Hf":
            row = nums[0] if nums and nums[0] else 1
            col = nums[1] if len(nums) > 1 and nums[1] else 1
            self.row, self.col = min(ROWS, row) - 1, min(COLS, col) - 1
        elif final == "A":
            self.row = max(0, self.row - count)
        elif final == "B":
            self.row = min(ROWS - 1, self.row + count)
        elif final == "C":
            self.col = min(COLS - 1, self.col + count)
        elif final == "D":
            self.col = max(0, self.col - count)
        elif final == "G":
            self.col = min(COLS, count) - 1
        elif final == "d":
            self.row = min(ROWS, count) - 1
        elif final == "J":
            self.erase_display(first)
        elif final == "K":
            self.erase_line(first)
        elif final == "X":
            for c in range(self.col, min(COLS, self.col + count)):
                self.cells[self.row][c] = " "
        elif final == "r" and not private:
            top = nums[0] if nums and nums[0] else 1
            bottom = nums[1] if len(nums) > 1 and nums[1] else ROWS
            self.top, self.bottom = top - 1, bottom - 1
            self.row = self.col = 0
        elif final == "S":
            self.scroll_up(count)
        elif final == "T":
            self.scroll_down(count)
        elif final in "hl" and private and 1049 in nums:
            self.erase_display(2)
        elif final == "n" and first == 6:
            self.replies += b"\x1b[%d;%dR" % (self.row + 1, self.col + 1)

    def erase_display(self, mode):
        spans = {0: (self.row + 1, ROWS), 1: (0, self.row), 2: (0, ROWS), 3: (0, ROWS)}
        start, stop = spans.get(mode, (0, 0))
        for r in range(start, stop):
            self.cells[r] = [" "] * COLS
        if mode in (0, 1):
            self.erase_line(mode)

    def erase_line(self, mode):
        spans = {0: (self.col, COLS), 1: (0, self.col + 1), 2: (0, COLS)}
        start, stop = spans.get(mode, (0, 0))
        for c in range(start, stop):
            self.cells[self.row][c] = " "

    def text(self):
        return ["".join(r) for r in self.cells]

    def shows(self, needle):
        return any(needle in line for line in self.text())

    def dump(self):
        return "\n".join("%2d|%s|" % (i + 1, line) for i, line in enumerate(self.text()))


def spawn(binary, workdir):
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        os.chdir(workdir)
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        os.execve(binary, [binary], env)
    return pid, fd


class Run:
    def __init__(self, binary, workdir):
        self.pid, self.fd = spawn(binary, workdir)
        self.screen = Screen()
        self.status = None

    def pump(self, timeout):
        """Reads what is there within `timeout` seconds; notes the end of the process."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if ready:
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                data = b""
            self.screen.feed(data)
            if self.screen.replies:
                os.write(self.fd, self.screen.replies)
                self.screen.replies = b""
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status

    def wait_for(self, what, condition, seconds, keep_sending=None):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                fail("timed out waiting for %s" % what, self.screen)
            if self.status is not None and not condition():
                self.pump(0)  # the last output may still be in the pty
                if not condition():
                    fail("recpad ended before %s" % what, self.screen)
            if keep_sending:
                os.write(self.fd, keep_sending)
            self.pump(0.2)

    def kill(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)


def fail(message, screen):
    print("FAIL: " + message, file=sys.stderr)
    print(screen.dump(), file=sys.stderr)
    raise SystemExit(1)


def main():
    binary, workdir = sys.argv[1], sys.argv[2]
    run = Run(binary, workdir)
    try:
        run.wait_for("the file-name prompt", lambda: run.screen.shows(PROMPT.rstrip()), 20)
        line = next(l for l in run.screen.text() if PROMPT.rstrip() in l)
        if not line.startswith(PROMPT.rstrip()):
            fail("the prompt does not start its row", run.screen)
        os.write(run.fd, b"\x03")
        run.wait_for("*Break* after Ctrl-C", lambda: run.screen.shows("*Break*"), 20)
        run.wait_for("the closing dialogue", lambda: run.screen.shows(CLOSING), 20)
        # The dialogue drops keys typed during its pause, so a key is offered until it ends.
        run.wait_for("the end of the program", lambda: run.status is not None, 20, b"x")
    finally:
        run.kill()
    if not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) != 0:
        fail("recpad ended with wait status %d, not exit status 0" % run.status, run.screen)
    raw = run.screen.raw
    if b"\x1b[?1049h" in raw and raw.rfind(b"\x1b[?1049l") < raw.rfind(b"\x1b[?1049h"):
        fail("the alternate screen was not left at the end", run.screen)
    print("ok: prompt shown, Ctrl-C broke it, closing dialogue answered, exit status 0")


if __name__ == "__main__":
    main()
