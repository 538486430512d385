// Standard output redirected while the keyboard is a terminal (recpad > out.txt): the screen is
// drawn on the controlling terminal, and nothing reaches the file. With the keys from a file as
// well there is no terminal to draw on: nothing is drawn anywhere, as with no terminal at all.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

// build/recpad through a shell that redirects its standard descriptors first.
Launch redirected(const TestDirectory& dir, const std::string& redirections) {
    Launch launch = dir.launch();
    launch.argv = {"/bin/sh", "-c", "exec \"$0\" " + redirections, launch.argv[0]};
    return launch;
}

TEST(RedirectedOutput, WithTheKeyboardATerminalTheScreenIsDrawnOnTheControllingTerminal) {
    TestDirectory dir;
    const std::string data = records(1, 30, 10);
    dir.write("DATA.DAT", data);
    dir.write("OUT.TXT", "");
    PtySession s(redirected(dir, "> OUT.TXT"));
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    EXPECT_TRUE(s.alternateScreen());
    const int bells = s.bells();
    s.sendKeys("X" + key::up);  // the bell of a refused move reaches the terminal too
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(1).starts_with("X1:") && s.bells() > bells; },
                          "X typed into record 1 and the bell"));
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_EQ(dir.read("DATA.DAT"), "X" + data.substr(1));
    EXPECT_EQ(dir.read("OUT.TXT"), "") << "the screen went to standard output";
}

TEST(RedirectedOutput, WithTheKeysFromAFileNothingIsDrawnAnywhere) {
    TestDirectory dir;
    const std::string data = records(1, 30, 10);
    dir.write("DATA.DAT", data);
    dir.write("KEYS", "DATA.DAT\r10\rX" + key::ctrlK + "D");
    PtySession s(redirected(dir, "< KEYS > OUT.TXT"));
    EXPECT_TRUE(endedNormally(s.waitForExit()));
    EXPECT_EQ(dir.read("DATA.DAT"), "X" + data.substr(1));
    EXPECT_EQ(dir.read("OUT.TXT"), "");
    EXPECT_EQ(s.rawOutput(), "") << "drawn on the terminal";
}

}  // namespace
}  // namespace recpad::e2e
