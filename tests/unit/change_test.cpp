// The rules of a change on single records, from a table of cases, and the find options that
// name a layout's fields.
#include "records/change.h"

#include <gtest/gtest.h>

#include <string>

#include "records/find_request.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

struct Case {
    const char* name;
    std::string record;
    std::string find;         // bytes of the page
    std::string replacement;  // bytes of the page
    std::string options;      // as the options line takes them
    const char* page;
    std::string expected;
    ChangeCounts counts;  // changes, records, wouldLoseText, inDeleted
};

const std::string deleted(6, '\xfa');

TEST(Change, RecordsChangeAsTheRulesSay) {
    const Case cases[] = {
        {"same length, every hit", "ABCABC", "BC", "XY", "", "437", "AXYAXY", {2, 1, 0, 0}},
        {"shorter within columns shifts the rest and pads",
         "NAME:ANN  |rest",
         "ANN",
         "JO",
         "6-10",
         "437",
         "NAME:JO   |rest",
         {1, 1, 0, 0}},
        {"longer within columns drops blanks at their end",
         "NAME:ANN  |rest",
         "ANN",
         "ANNIE",
         "6-10",
         "437",
         "NAME:ANNIE|rest",
         {1, 1, 0, 0}},
        {"a loss of a byte that is no blank leaves the hit",
         "ANN B|",
         "ANN",
         "ANNA",
         "1-5",
         "437",
         "ANN B|",
         {0, 0, 1, 0}},
        {"only the hits that fit are left",
         "AB AB AB  |",
         "AB",
         "ABC",
         "1-10",
         "437",
         "ABC ABC AB|",
         {2, 1, 1, 0}},
        {"hits outside the columns stay", "ABAB", "AB", "CD", "3-4", "437", "ABCD", {1, 1, 0, 0}},
        {"the scan goes on after the text put in",
         "AAA   ",
         "A",
         "AA",
         "1-",
         "437",
         "AAAAAA",
         {3, 1, 0, 0}},
        {"a change that shortens never finds its own padding",
         "  XY",
         " ",
         "",
         "1-4",
         "437",
         "XY  ",
         {2, 1, 0, 0}},
        {"a deleted record is left alone",
         deleted,
         "\xfa\xfa",
         "AB",
         "",
         "437",
         deleted,
         {0, 0, 0, 3}},
        {"a record of some bytes 0xFA is no deleted record",
         "\xfa\xfa\xfa"
         "A",
         "\xfa",
         "-",
         "",
         "437",
         "---A",
         {3, 1, 0, 0}},
        {"any case in 037: m\xfcller finds M\xdcLLER",
         "\xd4\xfc\xd3\xd3\xc5\xd9",
         "\x94\xdc\x93\x93\x85\x99",
         "\xd4\xc9\xd3\xd3\xc5\xd9",
         "U",
         "037",
         "\xd4\xc9\xd3\xd3\xc5\xd9",
         {1, 1, 0, 0}},
        {"without U the case counts",
         "\xd4\xfc\xd3\xd3\xc5\xd9",
         "\x94\xdc\x93\x93\x85\x99",
         "\xd4\xc9\xd3\xd3\xc5\xd9",
         "",
         "037",
         "\xd4\xfc\xd3\xd3\xc5\xd9",
         {0, 0, 0, 0}},
        {"any case in 1252: \xe5 finds \xc5",
         "\xc5s",
         "\xe5",
         "a",
         "u",
         "1252",
         "as",
         {1, 1, 0, 0}},
        {"EBCDIC pads with its own blank",
         "\xc1\xc2\xc3",
         "\xc1\xc2",
         "\xc1",
         "1-3",
         "037",
         "\xc1\xc3\x40",
         {1, 1, 0, 0}},
        {"EBCDIC drops only its own blank",
         "\xc1\xc2\x20",
         "\xc1",
         "\xc1\xc1",
         "1-3",
         "037",
         "\xc1\xc2\x20",
         {0, 0, 1, 0}},
        {"hex bytes, controls and all",
         std::string("\x00\x01\x00\x01", 4),
         std::string("\x00\x01", 2),
         "\xff\xff",
         "x",
         "437",
         "\xff\xff\xff\xff",
         {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FindRequest> find = parseFindOptions(c.options);
        ASSERT_TRUE(find);
        find->bytes = c.find;
        find->codePage = findCodePage(c.page);
        const ChangeRequest request{*find, c.replacement};
        ASSERT_TRUE(changeFits(request));
        const RecordChanger changer(request);
        std::string record = c.record;
        ChangeCounts counts;
        EXPECT_EQ(changer.changeRecord(record, counts), c.counts.records == 1);
        EXPECT_EQ(record, c.expected);
        EXPECT_EQ(counts.changes, c.counts.changes);
        EXPECT_EQ(counts.records, c.counts.records);
        EXPECT_EQ(counts.wouldLoseText, c.counts.wouldLoseText);
        EXPECT_EQ(counts.inDeleted, c.counts.inDeleted);
    }
}

TEST(Change, AnotherLengthFitsOnlyWithinColumns) {
    FindRequest find = *parseFindOptions("U");
    find.bytes = "ABC";
    EXPECT_TRUE(changeFits({find, "XYZ"}));
    EXPECT_FALSE(changeFits({find, "XY"}));
    EXPECT_FALSE(changeFits({find, "WXYZ"}));
    find = *parseFindOptions("1-");
    find.bytes = "ABC";
    EXPECT_TRUE(changeFits({find, ""}));
    EXPECT_TRUE(changeFits({find, "WXYZ"}));
}

// A hit never spans two records: "AB" across the end of one and the start of the next is none.
TEST(Change, HitsLieWithinOneRecord) {
    FindRequest find;
    find.bytes = "AB";
    const RecordChanger changer({find, "XY"});
    const std::string records =
        "ABCA"
        "BCAB"
        "xxxx";
    std::string hits;
    for (std::size_t at = 0; (at = changer.nextHit(records, 4, at)) != RecordChanger::none; ++at)
        hits += std::to_string(at) + " ";
    EXPECT_EQ(hits, "0 6 ");
}

// One hit at a time, as a change that asks takes them: skipped, changed, refused.
TEST(Change, HitByHitAPassSkipsChangesAndRefuses) {
    FindRequest find = *parseFindOptions("1-9");
    find.bytes = "ab";
    const RecordChanger changer({find, "abc"});
    std::string record = "ab ab ab |";
    RecordChanger::Pass pass;
    std::size_t at = changer.hitIn(record, pass);
    ASSERT_EQ(at, 0u);
    changer.skipHit(at, pass);
    at = changer.hitIn(record, pass);
    ASSERT_EQ(at, 3u);
    EXPECT_TRUE(changer.changeHit(record, at, pass));
    EXPECT_EQ(record, "ab abc ab|");
    at = changer.hitIn(record, pass);
    ASSERT_EQ(at, 7u);
    EXPECT_FALSE(changer.changeHit(record, at, pass));
    EXPECT_EQ(record, "ab abc ab|");
    EXPECT_EQ(changer.hitIn(record, pass), RecordChanger::none);
}

Layout fields() {
    return {{{"ACCOUNT", 1, 10},
             {"NAME", 11, 25},
             {"PHONE", 36, 5},
             {"PHONE", 41, 5},
             {"BU", 46, 2},
             {"CODE(2)", 48, 3}}};
}

TEST(FindOptions, AFieldNameStandsForItsColumns) {
    const Layout layout = fields();
    const struct {
        const char* options;
        bool taken;
        int32_t first, last;
        bool anyCase;
    } cases[] = {
        {"U NAME", true, 11, 35, true},    {"name u", true, 11, 35, true},
        {"PHONE(2)", true, 41, 45, false}, {"phone", true, 36, 40, false},
        {"CODE(2)", true, 48, 50, false},  {"PHONE(3)", false, 0, 0, false},
        {"NAME 1-5", false, 0, 0, false},  {"NAME ACCOUNT", false, 0, 0, false},
        {"BU", true, 1, INT32_MAX, true},  {"7 - 16 u", true, 7, 16, true},
        {"CITY", false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::optional<FindRequest> r = parseFindOptions(c.options, &layout);
        ASSERT_EQ(r.has_value(), c.taken);
        if (!r) continue;
        EXPECT_EQ(r->firstColumn, c.first);
        EXPECT_EQ(r->lastColumn, c.last);
        EXPECT_EQ(r->anyCase, c.anyCase);
        EXPECT_EQ(r->ranged, c.last != INT32_MAX);
    }
    EXPECT_FALSE(parseFindOptions("NAME"));
    EXPECT_FALSE(parseFindOptions("G"));
    const std::optional<ChangeOptions> change = parseChangeOptions("g N u", &layout);
    ASSERT_TRUE(change);
    EXPECT_TRUE(change->wholeFile && change->withoutAsking && change->find.anyCase);
}

TEST(FindOptions, ColumnsOfTheCommandLine) {
    const Layout layout = fields();
    FindRequest r;
    EXPECT_TRUE(takeColumns(r, "7-16", nullptr));
    EXPECT_EQ(r.firstColumn, 7);
    EXPECT_EQ(r.lastColumn, 16);
    EXPECT_TRUE(takeColumns(r, "PHONE(2)", &layout));
    EXPECT_EQ(r.firstColumn, 41);
    EXPECT_EQ(r.lastColumn, 45);
    EXPECT_TRUE(r.ranged);
    EXPECT_FALSE(takeColumns(r, "NAME", nullptr));
    EXPECT_FALSE(takeColumns(r, "16-7", nullptr));
    EXPECT_FALSE(takeColumns(r, "7-16x", &layout));
}

}  // namespace
}  // namespace recpad
