// Record types against GnuCOBOL: a COBOL program writes a header, details and a trailer that
// share their bytes by REDEFINES, and --type must read each by its own group in --csv, --json
// and --check.
#include <gtest/gtest.h>

#include <string>

#include "cobol_support.h"
#include "temp_directory.h"

namespace recpad {
namespace {

using cobol::run;

constexpr int length = 17;

// Runs the program once; empty when cobc is missing or fails.
struct Written {
    support::TempDirectory dir{"recpad-types"};
    std::string problem;
    Written() {
        dir.write("typed_records.cpy", cobol::fixture("typed_records.cpy"));
        dir.write("write_typed.cob", cobol::fixture("write_typed.cob"));
        const cobol::Run made =
            run("cd '" + dir.path +
                "' && cobc -x -o write_typed write_typed.cob 2>&1 && ./write_typed 2>&1");
        if (made.status != 0) problem = made.out;
    }
    cobol::Run recpad(const std::string& options) const {
        return run(std::string("'") + RECPAD_BINARY + "' " + options + " -l '" +
                   dir.file("typed_records.cpy") + "' '" + dir.file("typed.dat") + "' " +
                   std::to_string(length) + " 2>&1");
    }
};

const std::string types =
    "--type REC-KIND=H:HEADER-PART --type rec-kind=D:detail-part --type "
    "\"REC-KIND=X'54':TRAILER-PART\"";

// N * 12.34 - 100 as recpad writes it: "-87.66".
std::string amount(int n) {
    const int cents = n * 1234 - 10000;
    const int magnitude = cents < 0 ? -cents : cents;
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return (cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

std::string account(int n) {
    return "ACC" + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

TEST(CobolRecordTypes, JsonWritesEveryRecordByItsOwnGroupWithItsType) {
    if (!cobol::haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    const Written w;
    ASSERT_EQ(w.problem, "");
    ASSERT_EQ(w.dir.read("typed.dat").size(), std::size_t(22 * length));
    const cobol::Run json = w.recpad("--json " + types);
    ASSERT_EQ(json.status, 0) << json.out;
    std::string expected =
        "{\"_type\":\"HEADER-PART\",\"REC-KIND\":\"H\",\"H-RUN-DATE\":20240523,"
        "\"H-SOURCE\":\"BRANCH1\"}\n";
    for (int n = 1; n <= 20; ++n)
        expected += "{\"_type\":\"DETAIL-PART\",\"REC-KIND\":\"D\",\"D-ACCOUNT\":\"" + account(n) +
                    "\",\"D-AMOUNT\":" + amount(n) + ",\"D-COUNT\":" + std::to_string(7 * n) +
                    "}\n";
    expected +=
        "{\"_type\":\"TRAILER-PART\",\"REC-KIND\":\"T\",\"T-RECORDS\":20,\"T-TOTAL\":591.40}\n";
    EXPECT_EQ(json.out, expected);
}

TEST(CobolRecordTypes, CsvWritesTheRecordsOfOneTypeTheFirstUnlessTold) {
    if (!cobol::haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    const Written w;
    ASSERT_EQ(w.problem, "");
    const cobol::Run details = w.recpad("--csv --csv-type DETAIL-PART " + types);
    ASSERT_EQ(details.status, 0) << details.out;
    std::string expected = "REC-KIND,D-ACCOUNT,D-AMOUNT,D-COUNT\n";
    for (int n = 1; n <= 20; ++n)
        expected += "D," + account(n) + "," + amount(n) + "," + std::to_string(7 * n) + "\n";
    EXPECT_EQ(details.out, expected);
    const cobol::Run first = w.recpad("--csv " + types);
    EXPECT_EQ(first.out, "REC-KIND,H-RUN-DATE,H-SOURCE\nH,20240523,BRANCH1\n");
    const cobol::Run unknown = w.recpad("--csv --csv-type D-AMOUNT " + types);
    EXPECT_EQ(unknown.status >> 8, 2);
    EXPECT_EQ(unknown.out,
              "recpad: --csv-type D-AMOUNT names no type of --type; try 'recpad --help'\n");
}

// Read as headers, the details' packed amounts are no zoned date: --type tells them apart.
TEST(CobolRecordTypes, TheCheckReadsEachRecordByItsType) {
    if (!cobol::haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    const Written w;
    ASSERT_EQ(w.problem, "");
    const cobol::Run typed = w.recpad("--check " + types);
    EXPECT_EQ(typed.status, 0) << typed.out;
    EXPECT_EQ(typed.out, "22 records checked: every value valid\n");
    const cobol::Run untyped = w.recpad("--check");
    EXPECT_EQ(untyped.status >> 8, 1);
    EXPECT_EQ(untyped.out.substr(0, untyped.out.find(" (")), "H-RUN-DATE");
    EXPECT_NE(untyped.out.find("21 invalid values, in records 2, 3, 4, 5, 6, ..."),
              std::string::npos)
        << untyped.out;
}

}  // namespace
}  // namespace recpad
