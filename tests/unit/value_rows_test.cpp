#include "records/value_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "records/copybook.h"

namespace recpad {
namespace {

const char* copybook =
    "01 R.\n 05 NAME PIC X(6).\n 05 FILLER PIC X.\n 05 AMT PIC S9(3)V99 COMP-3.\n"
    " 05 PAIR OCCURS 2.\n  10 CODE PIC X.\n 05 ALT REDEFINES PAIR PIC 99.\n"
    " 66 WHOLE RENAMES NAME THRU AMT.\n";

struct Rows {
    Layout layout = readCopybook(copybook).records.at(0).layout;
    ValueColumns columns = valueColumns(layout);
    int64_t invalid = 0;

    std::string csv(const std::string& record) {
        std::string out(columns.maxCsvRow, '\0');
        out.resize(std::size_t(writeCsvValues(out.data(), layout, columns, record, {}, invalid) -
                               out.data()));
        return out;
    }
    std::string json(const std::string& record) {
        std::string out(columns.maxJsonRow, '\0');
        out.resize(std::size_t(writeJsonValues(out.data(), layout, columns, record, {}, invalid) -
                               out.data()));
        return out;
    }
};

TEST(ValueRows, ColumnsAreTheElementaryItemsOfTheFirstAlternativeWithoutFiller) {
    Rows r;
    EXPECT_EQ(valueCsvHeader(r.columns), "NAME,AMT,CODE_1,CODE_2\n");
}

TEST(ValueRows, CsvQuotesTextAndLeavesAnInvalidValueEmpty) {
    Rows r;
    EXPECT_EQ(r.csv(std::string("A,B   x\x01\x90\x0D"
                                "ab",
                                12)),
              "\"A,B\",-19.00,a,b\n");
    EXPECT_EQ(r.invalid, 0);
    EXPECT_EQ(r.csv(std::string("TIMIKAx\x01\x90\x07"
                                "a ",
                                12)),
              "TIMIKA,,a,\n");
    EXPECT_EQ(r.invalid, 1);
}

TEST(ValueRows, JsonWritesNumbersAsNumbersAndTextEscaped) {
    Rows r;
    const std::string record = std::string("say \"x") + "-" + "\x01\x90\x0D" + "a\x01";
    EXPECT_EQ(r.json(record),
              "{\"NAME\":\"say \\\"x\",\"AMT\":-19.00,\"CODE_1\":\"a\",\"CODE_2\":\"\\u0001\"}\n");
    EXPECT_EQ(r.json(std::string("      x\x01\x9A\x0D"
                                 "ab",
                                 12)),
              "{\"NAME\":\"\",\"AMT\":null,\"CODE_1\":\"a\",\"CODE_2\":\"b\"}\n");
    EXPECT_EQ(r.invalid, 1);
}

TEST(ValueRows, TheFirstInvalidValueOfARecordIsFoundWithItsFault) {
    Rows r;
    ValueFault fault;
    EXPECT_EQ(firstInvalidValue(r.layout, r.columns,
                                std::string("TIMIKAx\x01\x90\x0D"
                                            "ab",
                                            12),
                                {}, fault),
              -1);
    EXPECT_FALSE(fault.faulty());
    EXPECT_EQ(firstInvalidValue(r.layout, r.columns,
                                std::string("TIMIKAx\x01\x90\x07"
                                            "ab",
                                            12),
                                {}, fault),
              1);
    EXPECT_EQ(faultText(fault), "bad sign nibble 7");
}

}  // namespace
}  // namespace recpad
