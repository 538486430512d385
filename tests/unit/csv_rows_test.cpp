#include "records/csv_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_pages.h"

namespace recpad {
namespace {

Layout twoFields() {
    // Column 4 is in neither field, so the bar that some records have there does not reach the
    // row.
    return {{{"ID", 1, 3}, {"NAME", 5, 4}}};
}

TEST(CsvRows, ValuesAreQuotedAsRfc4180QuotesThemAndStrippedOnlyByALayout) {
    struct Case {
        std::string record;
        Layout layout;
        const char* page;
        std::string row;
    };
    const Case cases[] = {
        {"  ab  ", {}, "437", "  ab  \n"},
        {"a,b", {}, "437", "\"a,b\"\n"},
        {"x\"y", {}, "437", "\"x\"\"y\"\n"},
        {"a\rb", {}, "437", "\"a\rb\"\n"},
        {" 12 a b ", twoFields(), "437", "12,a b\n"},
        {"   |    ", twoFields(), "437", ",\n"},
        {"1,2|\"q\" ", twoFields(), "437", "\"1,2\",\"\"\"q\"\"\"\n"},
        {"\x82", {}, "437", "\xC3\xA9\n"},
        {"\xC1\x7F\x25", {}, "037", "\"A\"\"\n\"\n"},  // EBCDIC's quote and line feed
        {"\x41\xC1",
         {},
         "037",
         "\xC2\xA0"
         "A\n"},                                          // a no-break space is kept whole
        {"\x41\xC1\x41", {{{"F", 1, 3}}}, "037", "A\n"},  // and stripped from a field
        {"\x81", {}, "1252", "\xEF\xBF\xBD\n"},           // unassigned: the replacement character
        {"\xFA\xFA", {{{"F", 1, 2}}}, "037", "\xC2\xB3\xC2\xB3\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendCsvRow(out, c.record, c.layout, findCodePage(c.page));
        EXPECT_EQ(out, c.row) << c.record;
    }
}

TEST(CsvRows, ALoneEmptyValueIsQuotedSoTheRowIsNoBlankLine) {
    std::string out;
    appendCsvRow(out, "    ", {{{"ONLY", 1, 4}}}, 0);
    EXPECT_EQ(out, "\"\"\n");
}

TEST(CsvRows, TheHeaderNamesTheFieldsInTheLayoutsOrder) {
    // B comes first although it starts at column 5: the order of the list counts, not the place in
    // the record.
    EXPECT_EQ(csvHeader({{{"B", 5, 1}, {"A, the first", 1, 2}, {"say \"x\"", 3, 1}}}),
              "B,\"A, the first\",\"say \"\"x\"\"\"\n");
}

}  // namespace
}  // namespace recpad
