// Reports a terminal sends without a key being pressed: mouse reports from a mouse mode that
// another program left on, focus reports, and the markers of a bracketed paste. None of them is
// typed into a record; the text of a paste is.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

const std::string reportModes = "1000;1002;1003;1004;1005;1006;1015;9";

TEST(TerminalReports, AMouseModeLeftOnIsSwitchedOffAndItsReportsAreNeverTyped) {
    const std::string dashes(20, '-');
    TestDirectory dir;
    dir.write("DATA.DAT", dashes + dashes);
    Launch launch = dir.launch();
    // Another program's leftover: click reports in the SGR form, switched on before recpad runs.
    launch.argv = {"/bin/sh", "-c", "printf '\\033[?1000h\\033[?1006h'; exec \"$0\"",
                   launch.argv[0]};
    PtySession s(launch);
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "20"));
    ASSERT_GE(s.mouseModes().size(), 2u);
    EXPECT_EQ(s.mouseModes().front(), VTERM_PROP_MOUSE_CLICK);
    EXPECT_EQ(s.mouseModes().back(), VTERM_PROP_MOUSE_NONE);

    // X10 reports (one with coordinates past 95, bytes no UTF-8 allows), SGR press and release,
    // focus out and in: none of them types anything.
    s.sendKeys("\x1b[M !!\x1b[M#\xe0\xff\x1b[<0;5;1M\x1b[<0;5;1m\x1b[O\x1b[Ix");
    ASSERT_TRUE(
        s.waitFor([&] { return s.rowText(1) == "x" + dashes.substr(1) && s.cursor().column == 2; },
                  "x alone typed into record 1"));
    // A paste between its markers: the carriage return in it is text, drawn as the arrow.
    s.sendKeys("\x1b[200~a\rb\x1b[201~");
    ASSERT_TRUE(s.waitFor(
        [&] { return s.rowText(1) == "xa\u2190b" + dashes.substr(4) && s.cursor().column == 5; },
        "the pasted text typed into record 1"));
    EXPECT_EQ(s.rowText(2), dashes);
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("DATA.DAT"), "xa\rb" + dashes.substr(4) + dashes);
    // The reports' settings saved before they were switched off, and put back at the end.
    const std::string& out = s.rawOutput();
    std::size_t save = out.find("\x1b[?" + reportModes + "s\x1b[?" + reportModes + "l");
    std::size_t restore = out.rfind("\x1b[?1049l\x1b[?" + reportModes + "r");
    EXPECT_NE(save, std::string::npos);
    EXPECT_NE(restore, std::string::npos);
    EXPECT_LT(save, out.find("\x1b[?1049h"));
}

}  // namespace
}  // namespace recpad::e2e
