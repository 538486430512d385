// F1 through a real terminal: the help screen arrives whole, and the next key brings back the
// editing screen cell for cell, the cursor where it stood and the file untouched.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

TEST(HelpScreen, F1ShowsTheKeysAndAnyKeyBringsTheScreenBack) {
    const std::string data = records(1, 45, 10);
    TestDirectory dir;
    dir.write("DATA.DAT", data);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    s.sendKeys(key::down + key::right + key::right);
    ASSERT_TRUE(s.waitFor([&] { return s.cursor().row == 2 && s.cursor().column == 3; },
                          "the cursor on record 2, column 3"));
    const std::string before = s.screenText();

    s.sendKeys(key::f1);
    ASSERT_TRUE(s.waitForText(1, "Keys recpad adds"));
    EXPECT_NE(s.screenText().find("Ctrl-Q F"), std::string::npos) << s.screenText();
    EXPECT_NE(s.screenText().find("Any key returns to the editing screen."), std::string::npos);

    s.sendKeys("z");
    ASSERT_TRUE(s.waitFor([&] { return s.screenText() == before; }, "the editing screen again"));
    EXPECT_EQ(s.cursor().row, 2);
    EXPECT_EQ(s.cursor().column, 3);
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("DATA.DAT"), data) << "the key that left the help typed nothing";
}

}  // namespace
}  // namespace recpad::e2e
