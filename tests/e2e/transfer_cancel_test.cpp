// A long transfer cancelled through a real terminal: the key stops the copy at once, the
// target keeps the whole records copied, the data file is never written, and editing goes on.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "e2e_support.h"
#include "long_transfer.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The time from the key written to the terminal to the report on the screen (the lone Esc's
// own timeout and the harness's reading of the screen included) is a figure, not a check: a
// loaded machine must not fail the test.
TEST(TransferCancel, EscOrCtrlCStopsALongCopyAtOnceWithWholeRecordsAndEditingGoesOn) {
    const int length = 3;  // 1 MiB is no whole number of records
    const LongData data = longTransferData(length);
    TestDirectory dir;
    const std::string why = writeLongData(dir.file("DATA.DAT"), data);
    if (!why.empty()) GTEST_SKIP() << why;
    const std::string cancelled = "Transfer cancelled: ";
    for (const std::string& cancel : {key::esc, key::ctrlC}) {
        SCOPED_TRACE(cancel == key::esc ? "Esc" : "Ctrl-C");
        std::error_code ignored;
        fs::remove(dir.file("OUT.DAT"), ignored);
        WriteWatch dataWrites(dir.file("DATA.DAT"));
        PtySession s(dir.launch());
        startLongTransfer(s, length);
        s.sendKeys(cancel);
        const Clock::time_point sent = Clock::now();
        ASSERT_TRUE(s.waitForText(23, cancelled, std::chrono::seconds(10))) << s.screenText();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        std::cout << "[ figure   ] " << (cancel == key::esc ? "Esc" : "Ctrl-C")
                  << " stopped the transfer in " << took.count() << " ms\n";
        RecordProperty(cancel == key::esc ? "esc_cancel_ms" : "ctrl_c_cancel_ms",
                       int(took.count()));

        const std::string report = s.rowText(23);
        const long transferred = std::strtol(report.c_str() + cancelled.size(), nullptr, 10);
        EXPECT_EQ(report, cancelled + std::to_string(transferred) + " records transferred.");
        EXPECT_EQ(s.rowText(22), "From DATA.DAT to OUT.DAT");
        EXPECT_EQ(s.rowText(24), "Press any key to continue:");
        const std::string copied = dir.read("OUT.DAT");
        EXPECT_EQ(copied.size(), std::size_t(transferred) * length);
        EXPECT_GT(transferred, 0);
        EXPECT_LT(copied.size(), data.size) << "the transfer had ended before the key";
        EXPECT_TRUE(isStartOf(copied, data)) << "not the first records";
        EXPECT_TRUE(holdsData(dir.file("DATA.DAT"), data)) << "the data file changed";

        s.sendKeys("x");
        ASSERT_TRUE(s.waitForText(22, "File: DATA.DAT"));
        s.sendKeys("Q");
        ASSERT_TRUE(s.waitFor([&] { return s.rowText(1) == "Qbc"; }, "Q typed over record 1"));
        s.sendKeys(key::ctrlK + "Q");
        EXPECT_TRUE(endedNormally(s.waitForExit()));
        EXPECT_TRUE(s.terminalRestored());
        EXPECT_FALSE(dataWrites.written());
        EXPECT_EQ(dir.read("OUT.DAT"), copied);
    }
}

}  // namespace
}  // namespace recpad::e2e
