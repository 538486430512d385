// The example written by a COBOL program, through a real terminal: the value of the field under
// the cursor, the record view, a value typed into a packed field and written with Ctrl-K D.
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

std::string example(const std::string& name) {
    std::ifstream in(std::string(RECPAD_EXAMPLES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecordView, TheExampleShowsValuesTakesATypedPriceAndWritesItsPackedBytes) {
    TestDirectory dir;
    const std::string data = example("orders.dat");
    ASSERT_EQ(data.size() % 61, 0U);
    dir.write("orders.dat", data);
    dir.write("orders.cpy", example("orders.cpy"));
    PtySession s(withArguments(dir, {"-l", "orders.cpy", "orders.dat", "61"}));
    ASSERT_TRUE(s.waitForText(24, "Record length= 61")) << s.screenText();
    ASSERT_TRUE(s.waitForText(24, "ORDER-ID 1-6")) << s.screenText();
    EXPECT_TRUE(s.waitForText(23, "100017")) << s.screenText();
    s.sendKeys("\x11N\x11N");  // Ctrl-Q N twice: CUSTOMER
    EXPECT_TRUE(s.waitForText(24, "CUSTOMER 8-19")) << s.screenText();
    EXPECT_TRUE(s.waitForText(23, "ADA LOVELACE")) << s.screenText();
    s.sendKeys("\x11n\x11n");  // QUANTITY, then PRICE
    EXPECT_TRUE(s.waitForText(24, "PRICE 25-29")) << s.screenText();
    EXPECT_TRUE(s.waitForText(23, "59.97")) << s.screenText();

    s.sendKeys("\x11R");  // the record view, on PRICE
    ASSERT_TRUE(s.waitForText(5, "S9(7)V99 COMP-3 000005997C   59.97")) << s.screenText();
    EXPECT_TRUE(s.waitForText(2, "N ORDER-NEW")) << s.screenText();
    EXPECT_TRUE(s.attributes(5, 1).reverseBar());
    s.sendKeys("\r");
    ASSERT_TRUE(s.waitForText(22, "New value of PRICE, now 59.97: ")) << s.screenText();
    s.sendKeys("-19.00\r");
    ASSERT_TRUE(s.waitForText(5,
                              "00000190"
                              "0D   -19.00"))
        << s.screenText();
    s.sendKeys("\x1b");  // Esc: back to the window on PRICE's first column
    ASSERT_TRUE(s.waitFor([&] { return s.cursor().column == 25; }, "the cursor on column 25"))
        << s.screenText();
    EXPECT_TRUE(s.waitForText(23, "-19.00")) << s.screenText();
    ASSERT_TRUE(finishWithSave(s)) << s.screenText();

    std::string expected = data;
    expected.replace(24, 5, std::string("\x00\x00\x01\x90\x0D", 5));
    EXPECT_EQ(dir.read("orders.dat"), expected);
}

}  // namespace
}  // namespace recpad::e2e
