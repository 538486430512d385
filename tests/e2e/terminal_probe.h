// Small programs on the terminal backend and the console alone, run in the harness's forked
// child (Launch.childMain): they check glyphs, keys and restoring the terminal without the
// editor. Each ends as recpad does: the terminal restored, status 0.
#pragma once

namespace recpad::e2e::probe {

// Row 1 "glyphs"; byte b at row 3 + b / 16, column 1 + 2 * (b % 16), separated by blanks;
// row 20 "REVERSE" black on light grey, row 21 "BRIGHT" yellow (14) on blue (1), row 22
// "BLINK" blinking red (16 + 4) on black. Ends at the first key.
int glyphs();
// Row 1 "keys:"; after each key row 2 shows "key" and its bytes in hex ("key 00 48"), row 3
// "count" and the keys so far. Ends after the key q.
int keys();
// readLine with the prompt "Line: " on row 10; row 12 then shows "Got:" and the line's bytes
// in hex, and the next key ends it. Ctrl-C there is a break.
int line();
// Row 1 "fault"; the first key aborts the program.
int fault();

}  // namespace recpad::e2e::probe
