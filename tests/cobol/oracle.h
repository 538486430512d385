// The COBOL oracle's program and what it knows: known values for every item of a copybook with
// every USAGE, a program that MOVEs them into the items, WRITEs 1,000 records and DISPLAYs each
// item, and how cobc's DISPLAY text is read back in one form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cobol_support.h"
#include "records/copybook.h"
#include "records/value_rows.h"
#include "temp_directory.h"

namespace recpad::cobol {

inline constexpr int recordCount = 1000;

// A decimal text in one form: no plus, no leading zeros, no trailing zeros after the point,
// no sign on zero, so that "-000019.00", "-19" and "-19.0" compare equal.
inline std::string normal(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    bool negative = false;
    if (!text.empty() && (text.back() == '-' || text.back() == '+')) {  // SIGN TRAILING SEPARATE
        text.insert(text.begin(), text.back());
        text.pop_back();
    }
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    std::string whole = text.substr(0, text.find('.'));
    std::string fraction =
        text.find('.') == std::string::npos ? "" : text.substr(text.find('.') + 1);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty()) whole = "0";
    const bool zero = whole == "0" && fraction.empty();
    return (negative && !zero ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

inline bool isFloat(const Field& f) {
    return f.type.usage == Usage::float4 || f.type.usage == Usage::float8;
}

// The input item that carries a field's value into the program: its digits either side of the
// point as a number with a leading separate sign, or its text.
struct InputItem {
    int whole = 0, fraction = 0;  // digits; both 0 for text
    std::string picture() const {
        std::string p = "S9(" + std::to_string(std::max(whole, 1)) + ")";
        if (fraction > 0) p += "V9(" + std::to_string(fraction) + ")";
        return p + " SIGN LEADING SEPARATE";
    }
};

inline InputItem inputItem(const Field& f) {
    if (isFloat(f)) return {9, 6};
    if (!f.type.isNumber()) return {};
    const int digits = f.type.digits, scale = f.type.scale;
    if (scale < 0) return {digits - scale, 0};
    return {std::max(digits - scale, 0), scale};
}

// One known value: its text (as a value), as typed (a minus kept on zero, which a MOVE keeps
// too), and the input bytes that carry it.
struct Known {
    std::string text;
    std::string input;
    std::string typed;
};

inline Known knownText(const Field& f, std::mt19937& random, int record) {
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    const int length = record == 0 ? 0 : int(random() % (unsigned(f.length) + 1));
    for (int i = 0; i < length; ++i) text += letters[random() % 26];
    return {text, text + std::string(std::size_t(f.length - length), ' '), text};
}

inline Known knownNumber(const Field& f, std::mt19937& random, int record) {
    const InputItem item = inputItem(f);
    const int stored = isFloat(f) ? 7 : f.type.digits;  // the digits that vary
    std::string digits;
    const int count = record == 0 ? 0 : record <= 2 ? stored : int(random() % unsigned(stored + 1));
    for (int i = 0; i < count; ++i) digits += record <= 2 ? '9' : char('0' + random() % 10);
    digits = std::string(std::size_t(stored - count), '0') + digits;
    const bool negative =
        (f.type.isSigned && record == 2) || (f.type.isSigned && record > 2 && random() % 2);
    // The stored digits placed among the input's: P's on the right are zeros after them.
    std::string all = digits;
    if (!isFloat(f) && f.type.scale < 0) all += std::string(std::size_t(-f.type.scale), '0');
    const auto width = std::size_t(std::max(item.whole, 1) + item.fraction);
    all = std::string(width - std::min(width, all.size()), '0') + all;
    const std::string text =
        (negative ? "-" : "") + all.substr(0, all.size() - std::size_t(item.fraction)) +
        (item.fraction > 0 ? "." + all.substr(all.size() - std::size_t(item.fraction)) : "");
    return {normal(text), (negative ? "-" : "+") + all, text};
}

struct Oracle {
    support::TempDirectory dir{"recpad-cobol"};
    Layout layout;
    ValueColumns columns;
    std::vector<std::vector<Known>> known;  // per record, per column

    Oracle() {
        const CopybookReading r = readCopybook(fixture("every_usage.cpy"));
        EXPECT_EQ(r.problem.text, "");
        if (!r.records.empty()) layout = r.records[0].layout;
        columns = valueColumns(layout);
        std::mt19937 random(20240523);
        std::string input;
        for (int n = 0; n < recordCount; ++n) {
            std::vector<Known> row;
            for (const Field* f : columns.fields) {
                row.push_back(f->type.isNumber() ? knownNumber(*f, random, n)
                                                 : knownText(*f, random, n));
                input += row.back().input;
            }
            known.push_back(row);
        }
        dir.write("in.dat", input);
        dir.write("every_usage.cpy", fixture("every_usage.cpy"));
        dir.write("oracle.cob", program());
    }

    std::string program() const {
        std::ostringstream p;
        p << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. ORACLE.\n"
             "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
             "           SELECT IN-FILE ASSIGN TO \"in.dat\"\n"
             "               ORGANIZATION IS SEQUENTIAL.\n"
             "           SELECT OUT-FILE ASSIGN TO \"out.dat\"\n"
             "               ORGANIZATION IS SEQUENTIAL.\n"
             "       DATA DIVISION.\n       FILE SECTION.\n       FD  IN-FILE.\n       01  "
             "IN-REC.\n";
        for (std::size_t i = 0; i < columns.fields.size(); ++i) {
            const Field& f = *columns.fields[i];
            const InputItem item = inputItem(f);
            p << "           05  I-" << i << " PIC "
              << (f.type.isNumber() ? item.picture() : "X(" + std::to_string(f.length) + ")")
              << ".\n";
        }
        p << "       FD  OUT-FILE.\n           COPY \"every_usage.cpy\".\n"
             "       WORKING-STORAGE SECTION.\n       01  AT-END PIC X VALUE \"N\".\n"
             "       01  P0 USAGE POINTER.\n       01  P0N REDEFINES P0 PIC 9(18) COMP-5.\n"
             "       01  P1 USAGE POINTER.\n       01  P1N REDEFINES P1 PIC 9(18) COMP-5.\n"
             "       01  OFS PIC 9(5).\n       PROCEDURE DIVISION.\n"
             "           OPEN INPUT IN-FILE OUTPUT OUT-FILE\n"
             "           SET P0 TO ADDRESS OF OUT-REC\n";
        for (std::size_t i = 0; i < columns.fields.size(); ++i)
            p << "           SET P1 TO ADDRESS OF " << columns.fields[i]->name << "\n"
              << "           COMPUTE OFS = P1N - P0N\n           DISPLAY \"O " << i << " \" OFS\n";
        p << "           PERFORM UNTIL AT-END = \"Y\"\n               READ IN-FILE\n"
             "                   AT END MOVE \"Y\" TO AT-END\n"
             "                   NOT AT END PERFORM COPY-ONE\n               END-READ\n"
             "           END-PERFORM\n           CLOSE IN-FILE OUT-FILE\n           STOP RUN.\n"
             "       COPY-ONE.\n";
        for (std::size_t i = 0; i < columns.fields.size(); ++i)
            p << "           MOVE I-" << i << " TO " << columns.fields[i]->name << "\n"
              << "           DISPLAY \"V " << i << " \" " << columns.fields[i]->name << "\n";
        p << "           WRITE OUT-REC.\n";
        return p.str();
    }
};

// What the COBOL program printed: the offset of each column and every value it DISPLAYed.
struct Printed {
    std::map<std::size_t, int32_t> offsets;
    std::vector<std::vector<std::string>> values;  // per record, per column
};

inline Printed readPrinted(const std::string& out, std::size_t columns) {
    Printed p;
    std::istringstream lines(out);
    std::size_t filled = columns;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ', 2);
        if (line.size() < 3 || space == std::string::npos) continue;
        const std::size_t column = std::stoul(line.substr(2, space - 2));
        const std::string value = line.substr(space + 1);
        if (line[0] == 'O') p.offsets[column] = int32_t(std::stol(value));
        if (line[0] != 'V') continue;
        if (filled == columns) {
            p.values.emplace_back();
            filled = 0;
        }
        p.values.back().push_back(value);
        ++filled;
    }
    return p;
}

// How one run of the oracle is compiled, and which columns it can judge.
struct Flavour {
    const char* name;
    const char* cobcOptions;
    const char* recpadOptions;
    ValueOptions values;
    bool native;     // COMP-5 and floats are in the order the options say
    bool cobcSigns;  // zoned signs as recpad writes them (cobc's default)
};

// cobc 3.1 MOVEs a wrong digit into a packed item scaled by P's on the right (and DISPLAYs
// one): such an item is checked against recpad's own tables in the unit tests only.
inline bool judged(const Field& f, const Flavour& flavour) {
    if (f.type.usage == Usage::packed && f.type.scale < 0) return false;
    return flavour.native || (f.type.usage != Usage::native && !isFloat(f));
}

// What cobc DISPLAYs of a COMP-5 item is its integer, the point left out: put back.
inline std::string displayed(const Field& f, std::string shown) {
    if (f.type.usage != Usage::native || f.type.scale <= 0) return normal(shown);
    const auto scale = std::size_t(f.type.scale);
    while (shown.size() < scale + 2) shown.insert(1, "0");
    return normal(shown.insert(shown.size() - scale, "."));
}

}  // namespace recpad::cobol
