#include "records/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recpad {
namespace {

// Fields are written in the order the layout holds them, so the expected strings also pin that
// rows are not sorted by start. Each field ends in a blank, the last one too, and the expected
// strings must carry it.
std::string describe(const Layout& layout) {
    std::string text;
    for (const Field& f : layout.fields)
        text += f.name + "@" + std::to_string(f.start) + "+" + std::to_string(f.length) + " ";
    return text;
}

TEST(Layout, GoodLayoutsGiveTheirFieldsInRecordColumns) {
    struct Case {
        const char* name;
        const char* csv;
        const char* fields;  // name@start+length, start counted from 1
    };
    // The first row's start settles the base for the whole text: 1 keeps the numbers as they are,
    // while another value adds 1 to each start. With 6 first and 0 second, the starts become 7 and
    // 1.
    const Case cases[] = {
        {"zero-based starts", "column,start,length\nID,0,6\nNAME,6,20\n", "ID@1+6 NAME@7+20 "},
        {"one-based when the first start is 1", "column,start,length\nID,1,6\nNAME,7,20\n",
         "ID@1+6 NAME@7+20 "},
        {"a first start other than 1 is zero-based", "column,start,length\nB,6,2\nA,0,6\n",
         "B@7+2 A@1+6 "},
        {"gaps between fields", "column,start,length\nA,1,2\nB,10,3\n", "A@1+2 B@10+3 "},
        {"columns in another order, others ignored",
         "length,note,column,start\n10,x,ACCOUNT,6\n5,,NAME,16\n", "ACCOUNT@7+10 NAME@17+5 "},
        {"quoted names with commas and quotes",
         "column,start,length\n\"Name, first\",0,5\n\"say \"\"hi\"\"\",5,2\n",
         "Name, first@1+5 say \"hi\"@6+2 "},
        {"CR LF line ends, blank lines and blanks round numbers",
         "column,start,length\r\n\r\nA, 0 ,3\r\nB,3, 4\r\n\n", "A@1+3 B@4+4 "},
        {"no line end after the last row", "column,start,length\nA,0,1", "A@1+1 "},
    };
    for (const Case& c : cases) {
        LayoutReading r = readLayout(c.csv);
        EXPECT_EQ(r.problemLine, 0) << c.name << ": " << r.problem;
        EXPECT_EQ(describe(r.layout), c.fields) << c.name;
    }
}

TEST(Layout, BadLayoutsAreRefusedNamingTheirLine) {
    struct Case {
        const char* name;
        const char* csv;
        int line;
        const char* says;  // part of the message
    };
    const Case cases[] = {
        {"empty file", "", 1, "empty"},
        {"no start column", "column,begin,length\nA,0,1\n", 1, "\"start\""},
        {"header only", "column,start,length\n", 1, "no field"},
        {"start not a number", "column,start,length\nA,0,2\nB,x,2\n", 3, "\"x\" is not a number"},
        {"length not a number", "column,start,length\nA,0,2.5\n", 2, "\"2.5\" is not a number"},
        {"negative start", "column,start,length\nA,2,1\nB,-1,2\n", 3, "before"},
        {"zero length", "column,start,length\nA,0,0\n", 2, "below 1"},
        {"too few cells", "column,start,length\nA,0\n", 2, "too few"},
        {"overlap", "column,start,length\nA,0,5\n\nB,4,2\n", 4, "\"A\" and \"B\" overlap"},
        {"overlap out of order", "column,start,length\nB,1,3\nC,20,1\nA,3,5\n", 4, "overlap"},
        {"a number too large", "column,start,length\nA,0,99999999999\n", 2, "not a number"},
        {"line counted past a quoted line end", "column,start,length\n\"A\nB\",0,1\nC,z,1\n", 4,
         "\"z\""},
    };
    for (const Case& c : cases) {
        LayoutReading r = readLayout(c.csv);
        EXPECT_EQ(r.problemLine, c.line) << c.name << ": " << r.problem;
        EXPECT_NE(r.problem.find(c.says), std::string::npos) << c.name << ": " << r.problem;
        // One bad row empties the whole layout, even when the rows before it were good.
        EXPECT_TRUE(r.layout.fields.empty()) << c.name;
    }
}

TEST(Layout, FieldsPastTheRecordAndThePlaceOfAColumn) {
    LayoutReading r = readLayout("column,start,length\nID,1,6\nACCOUNT,7,10\nCITY,20,5\n");
    ASSERT_EQ(r.problemLine, 0);
    const Layout& l = r.layout;
    // CITY covers columns 20 to 24, so a record of 23 bytes cuts it and one of 24 just holds it.
    // The lookups return pointers into the layout's own fields, which is why addresses are
    // compared.
    EXPECT_EQ(fieldPastRecord(l, 23), &l.fields[2]);
    EXPECT_EQ(fieldPastRecord(l, 24), nullptr);
    EXPECT_EQ(fieldAt(l, 1), &l.fields[0]);
    EXPECT_EQ(fieldAt(l, 16), &l.fields[1]);
    EXPECT_EQ(fieldAt(l, 17), nullptr);  // a gap
    EXPECT_EQ(nextFieldStart(l, 1), 7);
    EXPECT_EQ(nextFieldStart(l, 17), 20);
    // Columns count from 1, so 0 is free to mean that there is no such field.
    EXPECT_EQ(nextFieldStart(l, 20), 0);
    EXPECT_EQ(previousFieldStart(l, 20), 7);
    // From inside a field the previous start is that field's own, 7 for column 9; from a start, as
    // with 20 above, it is the field before.
    EXPECT_EQ(previousFieldStart(l, 9), 7);
    EXPECT_EQ(previousFieldStart(l, 1), 0);
}

}  // namespace
}  // namespace recpad
