// --check through the real program: every record read, each field's invalid values told with
// their records and reason, the exit status saying whether all were valid.
#include <string>
#include <vector>

#include "e2e_support.h"

namespace recpad::e2e {
namespace {

// 16 bytes: text, a zoned count, a packed amount, an overpunched balance.
const char* copybook =
    "       01  ACCT-REC.\n"
    "           05  ACCT-ID      PIC X(4).\n"
    "           05  ACCT-COUNT   PIC 9(3).\n"
    "           05  ACCT-AMT     PIC S9(5)V99 COMP-3.\n"
    "           05  ACCT-BAL     PIC S9(4)V9.\n";

std::string record(const std::string& id, const std::string& count, const std::string& amount,
                   const std::string& balance) {
    return id + count + amount + balance;
}

const std::string goodAmount("\x00\x12\x34\x5C", 4), goodBalance = "1234E";

TEST(Check, EveryValueValidIsStatusZeroWithTheSummary) {
    TestDirectory dir;
    dir.write("ACCT.CPY", copybook);
    dir.write("ACCT.DAT", record("A001", "012", goodAmount, goodBalance) +
                              std::string(16, '\xFA') +  // deleted: not checked
                              record("A002", "999", std::string("\x99\x99\x99\x9D", 4), "0000}"));
    const Captured run = runCaptured(dir, {"--check", "-l", "ACCT.CPY", "ACCT.DAT", "16"});
    EXPECT_TRUE(endedNormally(run.status));
    EXPECT_EQ(run.out, "2 records checked: every value valid\n");
    EXPECT_EQ(run.err, "");
}

// A bad nibble, a letter in a zoned number and a wrong overpunch, each in its record and field.
TEST(Check, PlantedInvalidBytesAreToldByFieldWithTheirRecordsAndReason) {
    TestDirectory dir;
    dir.write("ACCT.CPY", copybook);
    std::string data;
    for (int n = 1; n <= 9; ++n) {
        std::string count = "00" + std::to_string(n), amount = goodAmount, balance = goodBalance;
        if (n == 2 || n >= 4) amount[1] = '\x1A';  // a digit nibble above 9
        if (n == 3) count[1] = 'X';
        if (n == 3) balance[4] = 'S';  // no sign a program writes
        data += record("A00" + std::to_string(n), count, amount, balance);
    }
    dir.write("ACCT.DAT", data);
    const Captured run = runCaptured(dir, {"--check", "-l", "ACCT.CPY", "ACCT.DAT", "16"});
    EXPECT_TRUE(endedWithStatus(run.status, 1));
    EXPECT_EQ(run.out,
              "ACCT-COUNT (columns 5-7): 1 invalid value, in record 3; record 3: not a digit at "
              "column 6\n"
              "ACCT-AMT (columns 8-11): 7 invalid values, in records 2, 4, 5, 6, 7, ...; record "
              "2: bad digit nibble A at column 9\n"
              "ACCT-BAL (columns 12-16): 1 invalid value, in record 3; record 3: no signed digit "
              "at column 16\n"
              "9 records checked: 9 invalid values in 8 records\n");
    EXPECT_EQ(run.err, "");
}

TEST(Check, AMissingFileOrALayoutThatIsNoCopybookIsRefused) {
    TestDirectory dir;
    dir.write("ACCT.CPY", copybook);
    dir.write("ACCT.CSV", "column,start,length\nID,1,4\n");
    const Captured missing = runCaptured(dir, {"--check", "-l", "ACCT.CPY", "NONE.DAT", "16"});
    EXPECT_TRUE(endedWithStatus(missing.status, 1));
    EXPECT_EQ(missing.err, "recpad: NONE.DAT: No such file.\n");
    const Captured schema = runCaptured(dir, {"--check", "-l", "ACCT.CSV", "NONE.DAT", "16"});
    EXPECT_TRUE(endedWithStatus(schema.status, 2));
    EXPECT_EQ(schema.err,
              "recpad: --check goes with a copybook, and ACCT.CSV is a CSV schema; try 'recpad "
              "--help'\n");
}

}  // namespace
}  // namespace recpad::e2e
