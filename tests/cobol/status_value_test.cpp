// The status area against GnuCOBOL: the 1,000 records the oracle's program writes, opened in the
// editor, Ctrl-Q N over every elementary field of each; the value shown must be the one the
// program DISPLAYs, in the form recpad writes numbers and cut to the status area's room.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/screen_layout.h"
#include "oracle.h"
#include "scenario.h"

namespace recpad {
namespace {

using cobol::Oracle;
using cobol::Printed;
namespace key = support::key;

constexpr Key ctrlQ = key::ctrl('Q');

// What one turn showed: the cursor's record and column, and the value on the status row.
struct Seen {
    int32_t record = 0, column = 0;
    std::string value;
};

// Every record's fields walked by Ctrl-Q N, Down and Home to the next record.
std::vector<Seen> walk(const Oracle& o, const std::string& data) {
    test::Scenario s;
    s.writeFile("out.dat", data);
    s.editor->layout = o.layout;
    s.editor->layout.littleEndian = s.editor->layout.ieeeFloat = true;
    const int32_t length = o.layout.recordLength;
    s.open("out.dat", std::to_string(length));
    for (int n = 0; n < cobol::recordCount; ++n) {
        if (n > 0) s.press(key::down).press(key::home);
        for (std::size_t i = 1; i < o.columns.fields.size(); ++i) s.press(ctrlQ).type("N");
    }
    std::vector<Seen> seen;
    s.console.beforePoll = [&] {
        const auto& pending = s.console.pendingKeys;
        const bool turn =
            pending.empty() || pending.front() == ctrlQ || pending.front() == key::down;
        if (s.state().recordLength != length || !turn) return;
        seen.push_back({s.state().topRecord + s.state().cursorRow - 1, s.state().recordColumn,
                        s.row(valueRow).substr(valueColumn - 1, valueWidth)});
    };
    s.run();
    return seen;
}

// The DISPLAYed number as recpad writes it: as many digits after the point as the scale says.
std::string scaled(const Field& f, const std::string& shown) {
    std::string text = cobol::displayed(f, shown);
    if (f.type.scale <= 0) return text;
    if (text.find('.') == std::string::npos) text += '.';
    const std::size_t fraction = text.size() - text.find('.') - 1;
    return text + std::string(std::size_t(f.type.scale) - fraction, '0');
}

// A text in the status area's room: blank-filled, or cut with the mark in its last column.
std::string inRoom(const std::string& text) {
    if (text.size() > std::size_t(valueWidth))
        return text.substr(0, valueWidth - 1) + char(cutMark);
    return test::padded(text, valueWidth);
}

// A float as shown must be the program's DISPLAY within the rounding of either side; a cut one
// within the place it was cut at too, and where the cut took its exponent away, its digits
// must be those of the DISPLAY's mantissa.
void expectNearFloat(const Field& f, std::string value, const std::string& shown,
                     const std::string& where) {
    value = value.substr(0, value.find_last_not_of(' ') + 1);
    const double expected = std::strtod(shown.c_str(), nullptr);
    double place = 0, mantissa = expected;
    if (!value.empty() && static_cast<unsigned char>(value.back()) == cutMark) {
        value.pop_back();
        const std::size_t point = value.find('.');
        place = point == std::string::npos ? 1 : std::pow(10.0, -double(value.size() - point - 1));
        if (expected != 0)
            mantissa = expected / std::pow(10.0, std::floor(std::log10(std::fabs(expected))));
        if (std::fabs(mantissa) < 1) mantissa *= 10;  // log10 rounded up to the power
    }
    const double tolerance = f.type.usage == Usage::float4 ? 1e-6 : 1e-14;
    const double read = std::strtod(value.c_str(), nullptr);
    const auto near = [&](double v) {
        return std::fabs(read - v) <= place + std::fabs(v) * tolerance;
    };
    EXPECT_TRUE(near(expected) || near(mantissa)) << where << ": " << value << " vs " << shown;
}

TEST(CobolOracle, TheStatusAreaShowsEachFieldAsTheProgramDisplaysIt) {
    if (!cobol::haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    const cobol::Flavour flavour{"native", "", "", ValueOptions{true, true}, true, true};
    Oracle o;
    ASSERT_FALSE(o.columns.fields.empty());
    const cobol::Run ran =
        cobol::run("cd '" + o.dir.path +
                   "' && cobc -x -fbinary-size=2-4-8 -fbinary-byteorder=native -o oracle "
                   "oracle.cob 2>&1 && ./oracle");
    ASSERT_EQ(ran.status, 0) << ran.out.substr(0, 2000);
    const Printed printed = cobol::readPrinted(ran.out, o.columns.fields.size());
    ASSERT_EQ(printed.values.size(), std::size_t(cobol::recordCount));
    const std::vector<Seen> seen = walk(o, o.dir.read("out.dat"));
    ASSERT_EQ(seen.size(), std::size_t(cobol::recordCount) * o.columns.fields.size());

    for (std::size_t t = 0; t < seen.size() && !::testing::Test::HasFailure(); ++t) {
        const std::size_t n = t / o.columns.fields.size(), i = t % o.columns.fields.size();
        const Field& f = *o.columns.fields[i];
        const std::string where = f.name + " of record " + std::to_string(n + 1);
        ASSERT_EQ(seen[t].record, int32_t(n) + 1) << where;
        ASSERT_EQ(seen[t].column, f.start) << where;
        if (!cobol::judged(f, flavour)) continue;
        const std::string& shown = printed.values[n][i];
        if (cobol::isFloat(f)) {
            expectNearFloat(f, seen[t].value, shown, where);
        } else if (!f.type.isNumber()) {
            EXPECT_EQ(seen[t].value, inRoom(shown.substr(0, shown.find_last_not_of(' ') + 1)))
                << where;
        } else {
            EXPECT_EQ(seen[t].value, inRoom(scaled(f, shown))) << where << ", DISPLAYed " << shown;
        }
    }
}

}  // namespace
}  // namespace recpad
