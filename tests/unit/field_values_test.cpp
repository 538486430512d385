#include "records/field_values.h"

#include <gtest/gtest.h>

#include <string>

#include "records/copybook.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

Layout oneField(const std::string& clauses) {
    const CopybookReading r = readCopybook("01 R.\n 05 F " + clauses + ".\n");
    EXPECT_EQ(r.problem.text, "") << clauses;
    return r.records.empty() ? Layout{} : r.records[0].layout;
}

// The value, or "INVALID: reason".
std::string decoded(const std::string& clauses, const std::string& bytes,
                    ValueOptions options = {}) {
    const Layout layout = oneField(clauses);
    if (layout.fields.empty()) return "no field";
    EXPECT_EQ(std::size_t(layout.fields[0].length), bytes.size()) << clauses;
    return displayValue(layout, layout.fields[0], bytes, options);
}

struct Case {
    const char* clauses;
    std::string bytes;
    std::string value;
};

void check(const Case* begin, const Case* end, ValueOptions options = {}) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(decoded(c->clauses, c->bytes, options), c->value) << c->clauses;
}

TEST(FieldValues, PackedDecimalAtItsLimits) {
    const Case cases[] = {
        {"PIC S9(9)V99 COMP-3", std::string("\x00\x00\x00\x01\x90\x0D", 6), "-19.00"},
        {"PIC S9(9)V99 COMP-3", std::string("\x00\x00\x00\x00\x00\x0C", 6), "0.00"},
        {"PIC S9(9)V99 COMP-3", std::string("\x00\x00\x00\x00\x00\x0D", 6), "0.00"},  // -0
        {"PIC S9(3) COMP-3", "\x99\x9C", "999"},
        {"PIC S9(3) COMP-3", "\x12\x3A", "123"},
        {"PIC S9(3) COMP-3", "\x12\x3E", "123"},
        {"PIC S9(3) COMP-3", "\x12\x3B", "-123"},
        {"PIC 9(3) COMP-3", "\x12\x3F", "123"},
        {"PIC 9(3) COMP-3", "\x12\x3D", "INVALID: a minus sign in an unsigned field at column 2"},
        {"PIC S9(3) COMP-3", "\x12\x37", "INVALID: bad sign nibble 7"},
        {"PIC S9(3) COMP-3", "\x1A\x3C", "INVALID: bad digit nibble A at column 1"},
        {"PIC S9(37) COMP-3", std::string(18, '\x99') + "\x9D",
         "-9999999999999999999999999999999999999"},
        {"PIC SVPP99 COMP-3", "\x01\x2D", "-0.0012"},
        {"PIC S9(3)PP COMP-3", "\x12\x3C", "12300"},
        {"PIC S9(3)PP COMP-3", std::string("\x00\x0C", 2), "0"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(FieldValues, ZonedDecimalInAsciiReadsBothOverpunchConventions) {
    const Case cases[] = {
        {"PIC S9(3)", "12}", "-120"},
        {"PIC S9(3)", "12J", "-121"},
        {"PIC S9(3)", "12R", "-129"},
        {"PIC S9(3)", "12{", "120"},
        {"PIC S9(3)", "12I", "129"},
        {"PIC S9(3)", "12p", "-120"},
        {"PIC S9(3)", "12y", "-129"},
        {"PIC S9(3)", "123", "123"},
        {"PIC S9(3)", "1 3", "INVALID: not a digit at column 2"},
        {"PIC S9(3)", "12!", "INVALID: no signed digit at column 3"},
        {"PIC 9(3)V99", "12345", "123.45"},
        {"PIC 9(3)", "12}", "INVALID: a minus sign in an unsigned field at column 3"},
        {"PIC S9(3) SIGN LEADING", "J23", "-123"},
        {"PIC S9(3) SIGN LEADING SEPARATE", "-123", "-123"},
        {"PIC S9(3) SIGN TRAILING SEPARATE", "123+", "123"},
        {"PIC S9(3) SIGN TRAILING SEPARATE", "123 ", "INVALID: no + or - sign at column 4"},
        {"PIC 9(3) BLANK WHEN ZERO", "   ", "0"},
        {"PIC S9(38)", std::string(37, '9') + "R", "-" + std::string(38, '9')},
        {"PIC 9(2)PPP", "12", "12000"},
        {"PIC VPPP9(2)", "12", "0.00012"},
    };
    check(std::begin(cases), std::end(cases));
}

TEST(FieldValues, ZonedDecimalInEbcdicReadsItsZones) {
    const Case cases[] = {
        {"PIC S9(3)", "\xF1\xF2\xD3", "-123"},
        {"PIC S9(3)", "\xF1\xF2\xC3", "123"},
        {"PIC S9(3)", "\xF1\xF2\xF3", "123"},
        {"PIC S9(3)", "\xF1\xF2\xB3", "-123"},
        {"PIC S9(3)", "\xF1\xC1\xC3", "INVALID: not a digit at column 2"},
        {"PIC S9(3)", "\xF1\xF2\x53", "INVALID: no signed digit at column 3"},
        {"PIC S9(3) SIGN LEADING SEPARATE", "\x60\xF1\xF2\xF3", "-123"},
        {"PIC 9(3)", "\xF0\xF0\xF0", "0"},
        {"PIC X(4)", "\xC1\xC2\x40\x40", "AB"},
    };
    ValueOptions ebcdic;
    ebcdic.codePage = findCodePage("037");
    check(std::begin(cases), std::end(cases), ebcdic);
}

TEST(FieldValues, BinaryIsTwosComplementBigEndianUnlessToldOtherwise) {
    const Case cases[] = {
        {"PIC S9(4) COMP", "\xFF\xFF", "-1"},
        {"PIC 9(4) COMP", "\xFF\xFF", "65535"},
        {"PIC S9(4) COMP", std::string("\x80\x00", 2), "-32768"},
        {"PIC S9(4) COMP", "\x7F\xFF", "32767"},
        {"PIC S9(7)V99 COMP", std::string("\xFF\xFF\xF8\x94", 4), "-19.00"},
        {"PIC S9(18) COMP-5", std::string("\x80\x00\x00\x00\x00\x00\x00\x00", 8),
         "-9223372036854775808"},
        {"PIC 9(18) BINARY", std::string(8, '\xFF'), "18446744073709551615"},
        {"PIC S9(38) COMP", "\x80" + std::string(15, '\x00'),
         "-170141183460469231731687303715884105728"},
        {"PIC 9(38) COMP", std::string(16, '\xFF'), "340282366920938463463374607431768211455"},
        {"PIC S9(4) COMP", std::string(2, '\x00'), "0"},
        {"PIC S9(2)PP COMP", std::string("\x00\x0C", 2), "1200"},
        {"USAGE INDEX", std::string("\xFF\xFF\xFF\xFE", 4), "-2"},
        {"POINTER", std::string("\x00\x00\x7F\x12\x34\x56\x78\x9A", 8), "0x00007F123456789A"},
    };
    check(std::begin(cases), std::end(cases));
    ValueOptions little;
    little.littleEndian = true;
    EXPECT_EQ(decoded("PIC S9(4) COMP", "\xFE\xFF", little), "-2");
    EXPECT_EQ(decoded("PIC 9(9) COMP-5", std::string("\x01\x00\x00\x00", 4), little), "1");
}

TEST(FieldValues, FloatsAreIbmHexadecimalUnlessIeeeIsAsked) {
    const Case ibm[] = {
        {"COMP-1", std::string("\x41\x10\x00\x00", 4), "1"},
        {"COMP-1", std::string("\xC2\x76\xA0\x00", 4), "-118.625"},
        {"COMP-1", std::string("\x40\x19\x99\x9A", 4), "0.1"},
        {"COMP-1", std::string("\x00\x00\x00\x00", 4), "0"},
        {"COMP-1", std::string("\x7F\xFF\xFF\xFF", 4), "7.237005e+75"},
        {"COMP-2", std::string("\x41\x10\x00\x00\x00\x00\x00\x00", 8), "1"},
        {"COMP-2", std::string("\x40\x19\x99\x99\x99\x99\x99\x9A", 8), "0.1"},
        {"COMP-2", std::string("\xC1\x15\x00\x00\x00\x00\x00\x00", 8), "-1.3125"},
    };
    check(std::begin(ibm), std::end(ibm));
    ValueOptions ieee;
    ieee.ieeeFloat = true;
    const Case cases[] = {
        {"COMP-1", std::string("\x3F\x80\x00\x00", 4), "1"},
        {"COMP-1", std::string("\x3D\xCC\xCC\xCD", 4), "0.1"},
        {"COMP-2", std::string("\x3F\xB9\x99\x99\x99\x99\x99\x9A", 8), "0.1"},
        {"COMP-2", std::string("\xC0\x5D\xA8\x00\x00\x00\x00\x00", 8), "-118.625"},
        {"COMP-2", std::string("\x7F\xF0\x00\x00\x00\x00\x00\x00", 8),
         "INVALID: not a finite number"},
    };
    check(std::begin(cases), std::end(cases), ieee);
}

TEST(FieldValues, TextDropsTrailingBlanksAndConditionNamesFollowTheirValue) {
    const Layout layout = readCopybook(
                              "01 R.\n 05 KIND PIC X(2).\n  88 HEADER VALUE 'H'.\n"
                              "  88 DETAIL VALUES 'D1' 'D2'.\n 05 N PIC 9(2).\n"
                              "  88 SMALL VALUE 0 THRU 9.\n  88 ANY-N VALUE 0 THRU 99.\n")
                              .records[0]
                              .layout;
    EXPECT_EQ(displayValue(layout, layout.fields[0], "H 05", {}), "H HEADER");
    EXPECT_EQ(displayValue(layout, layout.fields[0], "D205", {}), "D2 DETAIL");
    EXPECT_EQ(displayValue(layout, layout.fields[1], "D205", {}), "5 SMALL ANY-N");
    EXPECT_EQ(displayValue(layout, layout.fields[1], "D250", {}), "50 ANY-N");
}

TEST(FieldValues, ItemsPastTheCountOfTheirTableAreUnused) {
    const Layout layout =
        readCopybook("01 R.\n 05 N PIC 9.\n 05 T OCCURS 1 TO 3 DEPENDING ON N PIC X.\n")
            .records[0]
            .layout;
    ASSERT_EQ(layout.fields.size(), 4u);
    EXPECT_EQ(displayValue(layout, layout.fields[2], "2abc", {}), "b");
    EXPECT_EQ(displayValue(layout, layout.fields[3], "2abc", {}), "unused");
}

TEST(FieldValues, TheFieldAtAColumnIsTheFirstAlternativesElementaryItem) {
    const Layout layout = readCopybook(
                              "01 R.\n 05 A PIC X(2).\n 05 B REDEFINES A PIC S9(3) COMP-3.\n"
                              " 05 C PIC S9(3) COMP-3.\n")
                              .records[0]
                              .layout;
    FieldValueAt at = fieldValueAt(layout, "AB\x01\x9D", 2, {});
    ASSERT_NE(at.field, nullptr);
    EXPECT_EQ(at.field->name, "A");
    EXPECT_EQ(at.text, "AB");
    at = fieldValueAt(layout, "AB\x01\x9D", 4, {});
    ASSERT_NE(at.field, nullptr);
    EXPECT_EQ(at.field->name, "C");
    EXPECT_EQ(at.text, "-19");
}

}  // namespace
}  // namespace recpad
