#include "records/copybook.h"

#include <gtest/gtest.h>

#include <string>

namespace recpad {
namespace {

// name@start+length per field, the record's length last.
std::string describe(const CopybookReading& r, std::size_t record = 0) {
    if (!r.problem.text.empty()) return "problem: " + r.problem.text;
    const Layout& layout = r.records.at(record).layout;
    std::string text;
    for (const Field& f : layout.fields)
        text += f.name + "@" + std::to_string(f.start) + "+" + std::to_string(f.length) + " ";
    return text + "=" + std::to_string(layout.recordLength);
}

TEST(Copybook, GoodCopybooksGiveTheirElementaryItemsWithCobcsOffsets) {
    struct Case {
        const char* name;
        const char* copybook;
        const char* fields;
    };
    const Case cases[] = {
        {"fixed form with sequence numbers, comments and text past column 72",
         "000100 01  CUST-REC.                                                    CUSTREC1\n"
         "000200*    A COMMENT LINE\n"
         "000300     05  CUST-ID      PIC X(5).\n"
         "000400/\n"
         "000500     05  CUST-AMT     PIC S9(9)V99 COMP-3.                         CUSTREC1\n",
         "CUST-ID@1+5 CUST-AMT@6+6 =11"},
        {"free form, lower case, tabs and floating comments",
         "01 rec. *> the record\n\t05 a pic x(3).\n\t05 b pic 9(4) comp.\n", "A@1+3 B@4+2 =5"},
        {"only 05 levels", "       05 A PIC X.\n       05 B PIC S9(3).\n", "A@1+1 B@2+3 =4"},
        {"FILLER and items with no name",
         "01 R.\n  05 A PIC X.\n  05 FILLER PIC X(2).\n  05 PIC X(3).\n",
         "A@1+1 FILLER@2+2 FILLER@4+3 =6"},
        {"every usage's size",
         "01 R.\n 05 A PIC S9(4) COMP.\n 05 B PIC 9(5) BINARY.\n 05 C PIC S9(18) COMP-4.\n"
         " 05 D PIC S9(19) COMP-5.\n 05 E PIC S9(9)V99 COMP-3.\n 05 F COMP-1.\n 05 G COMP-2.\n"
         " 05 H POINTER.\n 05 I USAGE IS INDEX.\n 05 J PIC S9(5) SIGN LEADING SEPARATE.\n"
         " 05 K PIC 9(3)PP.\n 05 L PIC ZZ,ZZ9.99CR.\n",
         "A@1+2 B@3+4 C@7+8 D@15+16 E@31+6 F@37+4 G@41+8 H@49+8 I@57+4 J@61+6 K@67+3 L@70+11 "
         "=80"},
        {"OCCURS names items with their subscripts",
         "01 R.\n 05 ADDR OCCURS 2 TIMES.\n  10 ADDR-LINE PIC X(3).\n  10 CELL PIC 9 OCCURS 2.\n",
         "ADDR-LINE(1)@1+3 CELL(1,1)@4+1 CELL(1,2)@5+1 ADDR-LINE(2)@6+3 CELL(2,1)@9+1 "
         "CELL(2,2)@10+1 =10"},
        {"REDEFINES overlays and 66 RENAMES follows",
         "01 R.\n 05 A PIC X(4).\n 05 B REDEFINES A PIC 9(4).\n 05 C PIC X(2).\n"
         " 66 AC RENAMES A THRU C.\n",
         "A@1+4 B@1+4 C@5+2 AC@1+6 =6"},
        {"SYNCHRONIZED aligns from the record's start and pads a table's items",
         "01 R.\n 05 A PIC X.\n 05 G OCCURS 2.\n  10 B PIC S9(4) COMP SYNC.\n  10 X PIC X.\n"
         " 05 H PIC S9(8) COMP SYNC.\n",
         "A@1+1 B(1)@3+2 X(1)@5+1 B(2)@7+2 X(2)@9+1 H@13+4 =16"},
        {"a group's SYNCHRONIZED leaves its items unaligned",
         "01 R.\n 05 A PIC X.\n 05 G SYNC.\n  10 B PIC S9(8) COMP.\n", "A@1+1 B@2+4 =5"},
        {"continued literal, VALUE, JUSTIFIED, BLANK WHEN ZERO, 88 levels",
         "       01 R.\n"
         "           05 A PIC X(80) VALUE 'ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX\n"
         "      -    'YZ'.\n"
         "           05 B PIC X(3) JUST RIGHT.\n"
         "           05 C PIC 9(3) BLANK WHEN ZERO.\n"
         "               88 C-LOW VALUES 0 THRU 10, 20.\n",
         "A@1+80 B@81+3 C@84+3 =86"},
        {"OCCURS DEPENDING ON",
         "01 R.\n 05 N PIC 9.\n 05 T OCCURS 1 TO 3 DEPENDING ON N.\n  10 V PIC X.\n",
         "N@1+1 V(1)@2+1 V(2)@3+1 V(3)@4+1 =4"},
        {"group USAGE and SIGN hold for the items below",
         "01 R.\n 05 G COMP-3.\n  10 A PIC S9(3).\n 05 H SIGN LEADING SEPARATE.\n"
         "  10 B PIC S9.\n",
         "A@1+2 B@3+2 =4"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(readCopybook(c.copybook)), c.fields) << c.name;
}

TEST(Copybook, BadCopybooksAreRefusedWithLineColumnAndWhatWasExpected) {
    struct Case {
        const char* name;
        const char* copybook;
        int line, column;
        const char* says;
    };
    const Case cases[] = {
        {"no level number", "01 R.\n  05 A PIC X.\n  PIC X.\n", 3, 3,
         "expected a level number (01-49, 66, 77 or 88), found \"PIC\""},
        {"an unknown clause", "01 R.\n  05 A PIC X FOO.\n", 2, 14,
         "expected a clause such as PIC, USAGE, OCCURS or REDEFINES, or the period, found "
         "\"FOO\""},
        {"a missing period at the end", "01 R.\n  05 A PIC X", 2, 13,
         "found the end of the copybook"},
        {"a bad picture", "01 R.\n  05 A PIC 9(3)Q.\n", 2, 16, "'Q' is no picture symbol"},
        {"more than 38 digits", "01 R.\n  05 A PIC 9(39).\n", 2, 12, "at most 38 digits"},
        {"an elementary item without picture", "01 R.\n  05 A.\n", 2, 3,
         "expected a PICTURE for A"},
        {"a level that matches no level above", "01 R.\n 05 A.\n  10 B PIC X.\n 07 C PIC X.\n", 4,
         2, "level 07 matches no level"},
        {"REDEFINES of an item not there", "01 R.\n 05 A PIC X.\n 05 B REDEFINES Z PIC X.\n", 3, 2,
         "the item Z that B redefines"},
        {"a literal not closed", "01 R.\n 05 A PIC X VALUE 'AB.\n", 2, 19, "not closed"},
        {"COMP without a numeric picture", "01 R.\n 05 A PIC X(4) COMP.\n", 2, 11,
         "expected a numeric picture for A"},
        {"a larger REDEFINES", "01 R.\n 05 A PIC X.\n 05 B REDEFINES A PIC X(2).\n", 3, 2,
         "B is larger than A"},
        {"an empty copybook", "      * only a comment\n", 1, 1, "describes no item"},
    };
    for (const Case& c : cases) {
        const CopybookReading r = readCopybook(c.copybook);
        EXPECT_EQ(r.problem.at.line, c.line) << c.name;
        EXPECT_EQ(r.problem.at.column, c.column) << c.name;
        EXPECT_NE(r.problem.text.find(c.says), std::string::npos)
            << c.name << ": " << r.problem.text;
    }
}

TEST(Copybook, SeveralRecordsAreChosenByNameOrLength) {
    const CopybookReading r =
        readCopybook("01 HEAD.\n 05 H PIC X(10).\n01 DETAIL.\n 05 D PIC X(20).\n77 FLAG PIC X.\n");
    ASSERT_EQ(r.records.size(), 3u);
    std::string problem;
    EXPECT_EQ(chooseRecord(r, "", 20, problem), 1);
    EXPECT_EQ(chooseRecord(r, "head", 20, problem), 0);
    EXPECT_EQ(chooseRecord(r, "", 15, problem), -1);
    EXPECT_EQ(problem,
              "no 01 level of the copybook is 15 bytes long: HEAD (10 bytes), DETAIL (20 bytes), "
              "FLAG (1 bytes); choose one with --record NAME");
    EXPECT_EQ(chooseRecord(r, "DETAIL", 15, problem), -1);
    EXPECT_EQ(problem, "the record DETAIL is 20 bytes long, longer than the record length 15");
    EXPECT_EQ(chooseRecord(r, "NONE", 15, problem), -1);
    EXPECT_NE(problem.find("has no 01 level NONE"), std::string::npos);
}

TEST(Copybook, ACopybookIsToldFromACsvSchemaByItsContent) {
    EXPECT_TRUE(looksLikeCopybook("01 R.\n 05 A PIC X.\n"));
    EXPECT_TRUE(looksLikeCopybook("*> comment\n  05 A PIC X.\n"));
    EXPECT_TRUE(looksLikeCopybook("000100 01 R.\n000200     05 A PIC X.\n"));
    EXPECT_TRUE(looksLikeCopybook("      * comment\n       01 R.\n"));
    EXPECT_FALSE(looksLikeCopybook("column,start,length\nA,0,5\n"));
    EXPECT_FALSE(looksLikeCopybook(""));
}

}  // namespace
}  // namespace recpad
