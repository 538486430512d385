// GnuCOBOL is the oracle: a COBOL program MOVEs known values into the items of a copybook with
// every USAGE, WRITEs 1,000 records and DISPLAYs each item; recpad's offsets and lengths must be
// cobc's, its --csv and --json values the known ones and the ones the program DISPLAYs, and its
// encoding of each value the bytes the program wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "oracle.h"
#include "records/field_encode.h"

namespace recpad {
namespace {

using cobol::displayed;
using cobol::Flavour;
using cobol::haveCobc;
using cobol::isFloat;
using cobol::judged;
using cobol::Known;
using cobol::normal;
using cobol::Oracle;
using cobol::Printed;
using cobol::readPrinted;
using cobol::recordCount;
using cobol::run;
using cobol::Run;

// SIZE of each item in cobc's listing: "00007 ALPHANUMERIC   05   T-TEXT   X(7)".
std::map<std::string, int32_t> listingSizes(const std::string& listing) {
    std::map<std::string, int32_t> sizes;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string size, type, level, name;
        if (!(words >> size >> type >> level >> name) || size.size() != 5 ||
            size.find_first_not_of("0123456789") != std::string::npos)
            continue;
        sizes[name] = int32_t(std::stol(size));
    }
    return sizes;
}

std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == separator) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// The values of one of recpad's JSON objects, in their order; strings without their quotes.
std::vector<std::string> jsonValues(const std::string& line) {
    std::vector<std::string> values;
    std::size_t at = 1;
    while (at < line.size() && line[at] == '"') {
        at = line.find("\":", at + 1) + 2;
        std::size_t end = at;
        if (line[at] == '"') {
            end = line.find('"', at + 1) + 1;
            values.push_back(line.substr(at + 1, end - at - 2));
        } else {
            end = line.find_first_of(",}", at);
            values.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return values;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void checkFlavour(const Flavour& flavour) {
    if (!haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    Oracle o;
    ASSERT_FALSE(o.columns.fields.empty());
    const std::string cd = "cd '" + o.dir.path + "' && ";
    const Run compiled = run(cd + "cobc -x -fbinary-size=2-4-8 " + flavour.cobcOptions +
                             " -t listing.txt -ftsymbols -o oracle oracle.cob 2>&1");
    ASSERT_EQ(compiled.status, 0) << compiled.out;
    const Run ran = run(cd + "./oracle");
    ASSERT_EQ(ran.status, 0) << ran.out.substr(0, 2000);
    const std::string data = o.dir.read("out.dat");
    ASSERT_EQ(data.size(), std::size_t(recordCount) * std::size_t(o.layout.recordLength));
    const Printed printed = readPrinted(ran.out, o.columns.fields.size());
    ASSERT_EQ(printed.values.size(), std::size_t(recordCount));

    // Offsets and lengths.
    const std::map<std::string, int32_t> sizes = listingSizes(o.dir.read("listing.txt"));
    EXPECT_EQ(sizes.at("OUT-REC"), o.layout.recordLength);
    for (std::size_t i = 0; i < o.columns.fields.size(); ++i) {
        const Field& f = *o.columns.fields[i];
        EXPECT_EQ(printed.offsets.at(i), f.start - 1) << f.name;
        EXPECT_EQ(sizes.at(f.name.substr(0, f.name.find('('))), f.length) << f.name;
    }

    const std::string recpad = std::string("'") + RECPAD_BINARY + "' " + flavour.recpadOptions +
                               " -l '" + o.dir.file("every_usage.cpy") + "' '" +
                               o.dir.file("out.dat") + "' " + std::to_string(o.layout.recordLength);
    const Run csv = run(recpad + " --csv");
    const Run json = run(recpad + " --json");
    ASSERT_EQ(csv.status, 0) << csv.out.substr(0, 500);
    ASSERT_EQ(json.status, 0);
    const std::vector<std::string> csvLines = lines(csv.out), jsonLines = lines(json.out);
    ASSERT_EQ(csvLines.size(), std::size_t(recordCount) + 1);
    ASSERT_EQ(jsonLines.size(), std::size_t(recordCount));
    EXPECT_EQ(csvLines[0] + "\n", valueCsvHeader(o.columns));

    // The first record at fault is enough to tell.
    for (int n = 0; n < recordCount && !::testing::Test::HasFailure(); ++n) {
        const std::vector<std::string> cells = split(csvLines[std::size_t(n) + 1], ',');
        const std::vector<std::string> objects = jsonValues(jsonLines[std::size_t(n)]);
        ASSERT_EQ(cells.size(), o.columns.fields.size()) << "record " << n + 1;
        ASSERT_EQ(objects.size(), o.columns.fields.size()) << "record " << n + 1;
        const std::string record = data.substr(std::size_t(n) * std::size_t(o.layout.recordLength),
                                               std::size_t(o.layout.recordLength));
        for (std::size_t i = 0; i < o.columns.fields.size(); ++i) {
            const Field& f = *o.columns.fields[i];
            if (!judged(f, flavour)) continue;
            const Known& k = o.known[std::size_t(n)][i];
            const std::string& shown = printed.values[std::size_t(n)][i];
            const std::string where = f.name + " of record " + std::to_string(n + 1);
            EXPECT_EQ(objects[i], cells[i]) << where;
            if (isFloat(f)) {
                // cobc's MOVE of a decimal to COMP-2 may miss the nearest double by a unit of
                // the last place, and its DISPLAY rounds: both are near. recpad's text reads
                // back as the very bits.
                for (const std::string& other : {shown, k.text}) {
                    const double value = std::strtod(other.c_str(), nullptr);
                    const double tolerance = f.type.usage == Usage::float4 ? 1e-6 : 1e-14;
                    EXPECT_NEAR(std::strtod(cells[i].c_str(), nullptr), value,
                                std::fabs(value) * tolerance)
                        << where << ": " << cells[i] << " vs " << other;
                }
                const Encoding e = encodeValue(f, cells[i], flavour.values);
                EXPECT_EQ(e.bytes, record.substr(std::size_t(f.start - 1), std::size_t(f.length)))
                    << where;
                continue;
            }
            if (!f.type.isNumber()) {
                EXPECT_EQ(cells[i], k.text) << where;
                EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), k.text) << where;
            } else {
                EXPECT_EQ(normal(cells[i]), k.text) << where;
                EXPECT_EQ(displayed(f, shown), k.text) << where << ", DISPLAYed";
            }
            const bool overpunched =
                f.type.usage == Usage::display && f.type.isSigned && !f.type.signSeparate;
            if (overpunched && !flavour.cobcSigns) continue;
            const Encoding e = encodeValue(f, k.typed, flavour.values);
            EXPECT_EQ(e.refusal, "") << where;
            EXPECT_EQ(e.bytes, record.substr(std::size_t(f.start - 1), std::size_t(f.length)))
                << where << ", encoded from " << k.typed;
        }
    }
}

TEST(CobolOracle, EveryUsageInNativeOrderAndIeeeFloatsAsCobcWritesThemOnThisMachine) {
    ValueOptions values;
    values.littleEndian = true;
    values.ieeeFloat = true;
    checkFlavour({"native", "-fbinary-byteorder=native", "--binary-order little --float ieee",
                  values, true, true});
}

TEST(CobolOracle, BigEndianBinaryAndTheEbcdicStyleOverpunchOfAsciiFiles) {
    checkFlavour({"big-endian", "-fsign=EBCDIC", "", ValueOptions{}, false, false});
}

}  // namespace
}  // namespace recpad

namespace recpad {
namespace {

// Records 1-6 (zero, the largest values, the smallest, three at random) typed field by field
// into recpad's record view, keys read from standard input: the file must end as the COBOL
// program wrote it, and --csv give the values back. The fields it cannot judge, and the
// floating-point ones (typed text is not what cobc's MOVE rounds), keep the program's bytes.
void checkTypedValues() {
    if (!haveCobc()) GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";
    const Flavour flavour{"native",
                          "-fbinary-byteorder=native",
                          "--binary-order little --float ieee",
                          ValueOptions{true, true},
                          true,
                          true};
    Oracle o;
    const std::string cd = "cd '" + o.dir.path + "' && ";
    const Run compiled = run(cd + "cobc -x -fbinary-size=2-4-8 " + flavour.cobcOptions +
                             " -o oracle oracle.cob 2>&1");
    ASSERT_EQ(compiled.status, 0) << compiled.out;
    ASSERT_EQ(run(cd + "./oracle >/dev/null").status, 0);
    constexpr int typedRecords = 6;
    const auto length = std::size_t(o.layout.recordLength);
    const std::string written = o.dir.read("out.dat").substr(0, typedRecords * length);

    std::string start = written, keys;
    for (int n = 0; n < typedRecords; ++n) {
        keys += "\x1b[H\x11R";  // Home, Ctrl-Q R: the view on the first field
        bool first = true;
        for (const Field& f : o.layout.fields) {
            if (f.renames || !inFirstAlternatives(o.layout, f.alternative)) continue;
            if (!first) keys += "\x1b[B";  // Down
            first = false;
            const auto column = std::find(o.columns.fields.begin(), o.columns.fields.end(), &f);
            if (column == o.columns.fields.end() || !judged(f, flavour) || isFloat(f)) continue;
            const Known& k =
                o.known[std::size_t(n)][std::size_t(column - o.columns.fields.begin())];
            start.replace(std::size_t(n) * length + std::size_t(f.start - 1), std::size_t(f.length),
                          std::size_t(f.length), ' ');
            keys += "\r" + (f.type.isNumber() ? k.typed : k.text) + "\r";
        }
        keys += "\x11R\x1b[B";  // back to the window, the next record
    }
    keys +=
        "\x0b"
        "D";  // Ctrl-K D
    o.dir.write("typed.dat", start);
    o.dir.write("keys", keys);
    const std::string recpad = std::string("'") + RECPAD_BINARY + "' " + flavour.recpadOptions +
                               " -l '" + o.dir.file("every_usage.cpy") + "' '" +
                               o.dir.file("typed.dat") + "' " + std::to_string(length);
    const Run edited = run(recpad + " <'" + o.dir.file("keys") + "' >/dev/null 2>&1");
    ASSERT_EQ(edited.status, 0);
    const std::string result = o.dir.read("typed.dat");
    for (int n = 0; n < typedRecords; ++n)
        for (const Field* f : o.columns.fields) {
            const auto at = std::size_t(n) * length + std::size_t(f->start - 1);
            EXPECT_EQ(result.substr(at, std::size_t(f->length)),
                      written.substr(at, std::size_t(f->length)))
                << f->name << " of record " << n + 1;
        }
    const std::vector<std::string> csvLines = lines(run(recpad + " --csv").out);
    ASSERT_EQ(csvLines.size(), std::size_t(typedRecords) + 1);
    for (int n = 0; n < typedRecords; ++n) {
        const std::vector<std::string> cells = split(csvLines[std::size_t(n) + 1], ',');
        ASSERT_EQ(cells.size(), o.columns.fields.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Field& f = *o.columns.fields[i];
            if (!judged(f, flavour) || isFloat(f)) continue;
            const Known& k = o.known[std::size_t(n)][i];
            EXPECT_EQ(f.type.isNumber() ? normal(cells[i]) : cells[i], k.text)
                << f.name << " of record " << n + 1;
        }
    }
}

TEST(CobolOracle, ValuesTypedInTheRecordViewGiveTheBytesTheProgramWrites) {
    checkTypedValues();
}

}  // namespace
}  // namespace recpad
