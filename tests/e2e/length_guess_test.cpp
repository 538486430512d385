// The answer ? at the record-length prompt in a real terminal, on the README's example file:
// 2561 bytes, forty records of 64 and a DOS end-of-file byte, where 64 is only one of the
// nineteen lengths that leave one byte over.
#include <fstream>
#include <iterator>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

std::string exampleFile() {
    std::ifstream in(std::string(RECPAD_EXAMPLES) + "/customers.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LengthGuess, QuestionMarkOnTheExampleFileRanks64FirstWithItsFirstRecords) {
    const std::string example = exampleFile();
    ASSERT_EQ(example.size(), 2561u);
    TestDirectory dir;
    dir.write("customers.dat", example);
    PtySession s(dir.launch());
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.sendKeys("customers.dat\r");
    ASSERT_TRUE(s.waitForText(promptRow + 1, lengthPrompt));
    s.sendKeys("?\r");
    ASSERT_TRUE(s.waitForText(24, lengthPrompt)) << s.screenText();
    EXPECT_EQ(s.rowText(11), "Likely record lengths, best first:") << s.screenText();
    const std::string first = s.rowText(12);
    EXPECT_TRUE(first.starts_with("Length 64 (")) << first;
    EXPECT_TRUE(first.ends_with("% sure): 40 records, 1 byte(s) over")) << first;
    EXPECT_EQ(s.rowText(13), "000101Anna Kowalski         Krakow          PL960504    1159.96A");
    EXPECT_EQ(s.rowText(14),
              "000102J\u00FCrgen M\u00FCller         Stuttgart       DE881009   18703.72A");
    EXPECT_TRUE(s.rowText(16).starts_with("Length ")) << s.screenText();
    EXPECT_TRUE(s.rowText(20).starts_with("Length ")) << s.screenText();

    s.sendKeys("64\r");
    ASSERT_TRUE(shows(s, "contains 1 character(s) in a partial record."));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitForText(24, "Total records in file:  40   Record length= 64"));
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.read("customers.dat"), example);
}

}  // namespace
}  // namespace recpad::e2e
