// With record types the status area names the item of the record's own type at the cursor.
#include "records/record_types.h"

#include <string>

#include "moves.h"
#include "records/copybook.h"
#include "scenario.h"

namespace recpad::test {
namespace {

TEST(RecordTypesInTheEditor, TheStatusAreaNamesTheFieldOfTheRecordsType) {
    Layout layout = readCopybook(
                        "01 R.\n 05 KIND PIC X.\n 05 NUM PIC S9(4)V9.\n"
                        " 05 TXT REDEFINES NUM PIC X(5).\n 05 REST PIC X(10).\n")
                        .records.at(0)
                        .layout;
    ASSERT_EQ(addTypeRule(layout, "KIND=B:TXT", 0), "");
    Scenario s;
    s.editor->layout = layout;
    s.writeFile("DATA.DAT", "A1234E          B1234E          ");
    s.open("DATA.DAT", "16");
    s.press(key::right);
    s.press(key::down);
    s.run();
    EXPECT_EQ(s.row(fieldRow).substr(fieldColumn - 1, fieldWidth), padded("TXT 2-6", fieldWidth));
    Scenario t;
    t.editor->layout = layout;
    t.writeFile("DATA.DAT", "A1234E          B1234E          ");
    t.open("DATA.DAT", "16");
    t.press(key::right);
    t.run();
    EXPECT_EQ(t.row(fieldRow).substr(fieldColumn - 1, fieldWidth), padded("NUM 2-6", fieldWidth));
}

}  // namespace
}  // namespace recpad::test
