#include "records/field_encode.h"

#include <gtest/gtest.h>

#include <string>

#include "records/copybook.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

Field oneField(const std::string& clauses) {
    const CopybookReading r = readCopybook("01 R.\n 05 F " + clauses + ".\n");
    EXPECT_EQ(r.problem.text, "") << clauses;
    return r.records.empty() ? Field{} : r.records[0].layout.fields[0];
}

struct Case {
    const char* clauses;
    const char* typed;
    std::string bytes;    // when it goes in
    const char* refusal;  // when it does not
};

void check(const Case* begin, const Case* end, ValueOptions options = {}) {
    for (const Case* c = begin; c != end; ++c) {
        const Encoding e = encodeValue(oneField(c->clauses), c->typed, options);
        EXPECT_EQ(e.refusal, c->refusal) << c->clauses << " <- " << c->typed;
        EXPECT_EQ(e.bytes, c->bytes) << c->clauses << " <- " << c->typed;
    }
}

TEST(FieldEncode, NumbersGoInAsTheirProgramStoresThem) {
    const Case cases[] = {
        {"PIC S9(9)V99 COMP-3", "-19.00", std::string("\x00\x00\x00\x01\x90\x0D", 6), ""},
        {"PIC S9(9)V99 COMP-3", "-19", std::string("\x00\x00\x00\x01\x90\x0D", 6), ""},
        {"PIC 9(3) COMP-3", "5", std::string("\x00\x5F", 2), ""},
        {"PIC S9(4) COMP", "-2", "\xFF\xFE", ""},
        {"PIC 9(4) COMP", "9999", "\x27\x0F", ""},
        {"PIC 9(4) COMP", "10000", "", "too many digits before the point (at most 4)"},
        {"PIC S9(3)", "-123", "12s", ""},
        {"PIC S9(3)", "+123", "123", ""},
        {"PIC S9(3) SIGN LEADING SEPARATE", "-5", "-005", ""},
        {"PIC 9(3)PP", "12300", "123", ""},
        {"PIC SVPP9(2)", "-0.0012", "1r", ""},
        {"PIC 9(3) BLANK WHEN ZERO", "0", "   ", ""},
        {"PIC X(4)", "AB", "AB  ", ""},
        {"PIC X(4) JUSTIFIED RIGHT", "AB", "  AB", ""},
        {"COMP-1", "1", std::string("\x41\x10\x00\x00", 4), ""},
        {"COMP-2", "-118.625", std::string("\xC2\x76\xA0\x00\x00\x00\x00\x00", 8), ""},
    };
    check(std::begin(cases), std::end(cases));
    const Case ebcdic[] = {
        {"PIC S9(3)", "-123", "\xF1\xF2\xD3", ""},
        {"PIC S9(3)", "123", "\xF1\xF2\xC3", ""},
        {"PIC 9(3)", "123", "\xF1\xF2\xF3", ""},
        {"PIC X(3)", "A", "\xC1\x40\x40", ""},
    };
    ValueOptions page037;
    page037.codePage = findCodePage("037");
    check(std::begin(ebcdic), std::end(ebcdic), page037);
}

TEST(FieldEncode, AValueThatDoesNotFitIsRefusedWithTheReason) {
    const Case cases[] = {
        {"PIC S9(3)V99 COMP-3", "1234", "", "too many digits before the point (at most 3)"},
        {"PIC S9(3)V99 COMP-3", "1.234", "", "too many digits after the point (at most 2)"},
        {"PIC 9(3)V99 COMP-3", "1.2300", std::string("\x00\x12\x3F", 3), ""},
        {"PIC 9(3) COMP-3", "-1", "", "a sign for an unsigned field"},
        {"PIC 9(3)", "1x", "", "not a digit: 'x'"},
        {"PIC 9(3)", "", "", "no digits"},
        {"PIC 9(3)PP", "12345", "", "the last 2 digits before the point must be 0"},
        {"PIC X(2)", "ABC", "", "text longer than the field (2 bytes)"},
        {"PIC X(2)", "\xE2\x82\xAC", "", "a character the code page cannot hold: '\xE2\x82\xAC'"},
        {"COMP-2", "abc", "", "not a number"},
        {"COMP-1", "1e80", "", "too large for the field"},
    };
    check(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace recpad
