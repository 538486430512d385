// Undo through a real terminal: an edit that a page move wrote, undone from the next page,
// brings the window back and reaches the file again at the next move, read while recpad runs.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

const std::string ctrlU = "\x15";

TEST(Undo, AnEditWrittenByPgDnIsUndoneFromTheNextPageAndWrittenBackByTheNext) {
    const std::string original = records(1, 45, 10);
    const std::string edited = "XYZ" + recordText(3, 10).substr(3);
    TestDirectory dir;
    dir.write("DATA.DAT", original);
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    s.sendKeys(key::down + key::down + "XYZ");
    ASSERT_TRUE(s.waitForText(3, edited));
    s.sendKeys(key::pgDn);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(1) == recordText(21, 10); }, "records 21-40"));
    EXPECT_EQ(dir.read("DATA.DAT").substr(20, 10), edited) << "PgDn wrote record 3";

    s.sendKeys(ctrlU + ctrlU + ctrlU);
    ASSERT_TRUE(s.waitFor(
        [&] {
            return s.rowText(1) == recordText(3, 10) &&
                   s.rowText(22).find("Undone: typing, 0 left") != std::string::npos &&
                   s.cursor().row == 1 && s.cursor().column == 1;
        },
        "record 3 on row 1 as it was, the cursor on its column 1"));
    EXPECT_EQ(s.rowText(2), recordText(4, 10));
    EXPECT_EQ(dir.read("DATA.DAT").substr(20, 10), edited) << "nothing written yet";

    s.sendKeys(key::pgDn);
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(1) == recordText(23, 10); }, "records 23-42"));
    EXPECT_EQ(dir.read("DATA.DAT"), original);
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("DATA.DAT"), original);
}

}  // namespace
}  // namespace recpad::e2e
