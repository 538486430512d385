#include "records/record_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/copybook.h"
#include "records/value_rows.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

// A header, a detail with an inner REDEFINES, and a trailer over the same 9 bytes.
const char* copybook =
    "01 R.\n 05 KIND PIC X.\n 05 HEADER.\n  10 H-DATE PIC 9(8).\n  10 FILLER PIC X.\n"
    " 05 DETAIL REDEFINES HEADER.\n  10 D-QTY PIC S9(3) COMP-3.\n  10 D-NOTE PIC X(3).\n"
    "  10 D-REF PIC X(4).\n  10 D-NUM REDEFINES D-REF PIC 9(4).\n"
    " 05 TRAILER REDEFINES HEADER.\n  10 T-COUNT PIC 9(9).\n 05 SUM PIC 9(2).\n";

Layout types(const std::vector<std::string>& rules, int codePage = 0) {
    Layout layout = readCopybook(copybook).records.at(0).layout;
    for (const std::string& rule : rules)
        EXPECT_EQ(addTypeRule(layout, rule, codePage), "") << rule;
    return layout;
}

std::string names(const std::vector<const Field*>& fields) {
    std::string out;
    for (const Field* f : fields) out += (out.empty() ? "" : " ") + f->name;
    return out;
}

TEST(RecordTypes, TheFirstRuleWhoseFieldHoldsItsValueChoosesTheGroup) {
    const Layout layout = types({"KIND=D:DETAIL", "kind=X'54':trailer", "KIND=D:TRAILER"});
    EXPECT_EQ(typeName(layout, recordType(layout, "D.........12")), "DETAIL");
    EXPECT_EQ(typeName(layout, recordType(layout, "T000000004 12")), "TRAILER");
    EXPECT_EQ(typeName(layout, recordType(layout, "H20240101 12")), "HEADER");
    EXPECT_EQ(findType(layout, "header"), 0);
    EXPECT_EQ(findType(layout, "D-REF"), -1);
}

TEST(RecordTypes, EachRecordShowsTheFieldsOfItsOwnGroupAndFirstAlternativesElsewhere) {
    const Layout layout = types({"KIND=D:DETAIL", "KIND=T:TRAILER"});
    EXPECT_EQ(names(recordFields(layout, "H20240101 12")), "KIND H-DATE FILLER SUM");
    EXPECT_EQ(names(recordFields(layout,
                                 "D\x01\x2C"
                                 "ABC1234"
                                 "12")),
              "KIND D-QTY D-NOTE D-REF SUM");
    EXPECT_EQ(names(recordFields(layout,
                                 "T000000004"
                                 "12")),
              "KIND T-COUNT SUM");
    EXPECT_EQ(recordFieldAt(layout,
                            "T000000004"
                            "12",
                            3)
                  ->name,
              "T-COUNT");
    EXPECT_EQ(valueCsvHeader(valueColumns(layout, 1)), "KIND,D-QTY,D-NOTE,D-REF,SUM\n");
}

// The first group of an inner set lies in DETAIL too: a record no rule names is a DETAIL.
TEST(RecordTypes, AnInnerGroupChosenBringsTheGroupItLiesIn) {
    const Layout layout = types({"KIND=N:D-NUM"});
    EXPECT_EQ(names(recordFields(layout,
                                 "N\x01\x2C"
                                 "ABC1234"
                                 "12")),
              "KIND D-QTY D-NOTE D-NUM SUM");
    EXPECT_EQ(names(recordFields(layout, "H20240101 12")), "KIND D-QTY D-NOTE D-REF SUM");
    EXPECT_EQ(typeName(layout, 0), "D-REF");
}

TEST(RecordTypes, AShortValueIsPaddedWithTheCodePagesBlanks) {
    Layout layout = readCopybook(copybook).records.at(0).layout;
    ASSERT_EQ(addTypeRule(layout, "D-NOTE=AB:TRAILER", findCodePage("037")), "");
    EXPECT_EQ(layout.types.rules.at(0).value, "\xC1\xC2\x40");
    ASSERT_EQ(addTypeRule(layout, "D-REF=X'0A':TRAILER", 0), "");
    EXPECT_EQ(layout.types.rules.at(1).value, "\x0A   ");
}

TEST(RecordTypes, WithoutTypesTheFirstAlternativesDescribeEveryRecord) {
    const Layout layout = readCopybook(copybook).records.at(0).layout;
    EXPECT_EQ(names(recordFields(layout,
                                 "D\x01\x2C"
                                 "ABC1234"
                                 "12")),
              "KIND H-DATE FILLER SUM");
    EXPECT_EQ(typeName(layout, 0), "");
    EXPECT_EQ(valueColumns(layout).typeKey, "");
}

TEST(RecordTypes, ABadRuleIsRefusedWithItsReasonAndTheLayoutKeptAsItWas) {
    const struct {
        const char* rule;
        const char* problem;
    } cases[] = {
        {"KIND:DETAIL", "\"KIND:DETAIL\" is no FIELD=VALUE:GROUP"},
        {"KIND=D", "\"KIND=D\" is no FIELD=VALUE:GROUP"},
        {"SORT=D:DETAIL", "\"SORT\" is no elementary item of the copybook"},
        {"KIND=D:DETALE", "\"DETALE\" is no group of a REDEFINES in the copybook"},
        {"KIND=DD:DETAIL", "\"DD\": text longer than the field (1 bytes)"},
        {"KIND=X'4':DETAIL", "\"X'4'\" is no whole bytes of hex digits"},
        {"KIND=X'4G':DETAIL", "\"X'4G'\" is no whole bytes of hex digits"},
        {"KIND=X'4142':DETAIL", "\"X'4142'\" is longer than the 1 bytes of KIND"},
        {"KIND=\xE2\x82\xAC:DETAIL",
         "\"\xE2\x82\xAC\": a character the code page cannot hold: '\xE2\x82\xAC'"},
        {"KIND=N:D-NUM", "\"D-NUM\" does not share its bytes with HEADER by REDEFINES"},
    };
    for (const auto& c : cases) {
        Layout layout = types({"KIND=T:TRAILER"});
        EXPECT_EQ(addTypeRule(layout, c.rule, 0), c.problem) << c.rule;
        EXPECT_EQ(layout.types.rules.size(), 1U) << c.rule;
    }
}

}  // namespace
}  // namespace recpad
