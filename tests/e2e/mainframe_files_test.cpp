// Files from other systems: a code page and a layout given on the command line, through the
// real program.
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e_support.h"

namespace recpad::e2e {
namespace {

// A layout at fault stops recpad before the terminal is touched: one line naming the layout's
// line, status 2 as for any usage error, and no file changed.
TEST(MainframeFiles, ALayoutAtFaultIsRefusedAtStartNamingItsLine) {
    struct Case {
        std::string layout;  // LAYOUT.CSV's text; "" for none written
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<std::string> withLayout = {"-l", "LAYOUT.CSV", "DATA.DAT", "10"};
    const std::vector<Case> cases = {
        {"column,start,length\nA,0,5\nB,4,3\n", withLayout,
         "layout LAYOUT.CSV, line 3: fields \"A\" and \"B\" overlap"},
        {"column,start,length\nA,1,5\n\nB,x,2\n", withLayout,
         "layout LAYOUT.CSV, line 4: the start \"x\" is not a number"},
        {"column,start,length\nA,1,2.5\n", withLayout,
         "layout LAYOUT.CSV, line 2: the length \"2.5\" is not a number"},
        {"column,start,length\nA,1,5\nB,6,6\n", withLayout,
         "layout LAYOUT.CSV, line 3: field \"B\" runs past the record length 10"},
        {"name,start,length\nA,1,5\n", withLayout,
         "layout LAYOUT.CSV, line 1: the header has no column named \"column\""},
        {"column,start,length\n", withLayout,
         "layout LAYOUT.CSV, line 1: the layout names no field"},
        {"column,start,length\nA\x1b[2J,1,11\n", withLayout,
         "layout LAYOUT.CSV, line 2: field \"A\\x1B[2J\" runs past the record length 10"},
        {"", withLayout, "cannot read the layout file LAYOUT.CSV, or it is over 1 MiB"},
        {"", {"-l", ".", "DATA.DAT"}, "cannot read the layout file ., or it is over 1 MiB"},
        {"",
         {"-c", "1234", "DATA.DAT"},
         "code page '1234' is none of 437 037 273 277 278 280 284 285 297 500 871 1047 1140 850 "
         "1252 8859-1"},
        {"",
         {"-c", "037", "-t", "OUT.DAT", "DATA.DAT", "10"},
         "--codepage and --layout do not go with --transfer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        dir.write("DATA.DAT", records(1, 3, 10));
        if (!c.layout.empty()) dir.write("LAYOUT.CSV", c.layout);
        const auto before = dir.contents();
        const Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 2));
        EXPECT_EQ(run.err, "recpad: " + c.message + "; try 'recpad --help'\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.contents(), before);
    }
}

}  // namespace
}  // namespace recpad::e2e
