// What the tests of cursor and window moves share: key lists built from repeats and typed text,
// the records of the data file and the row the window shows for one, and a run of keys on that
// file.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scenario.h"

namespace recpad::test {

using support::Keys;
using support::recordText;
using support::rep;
using support::seq;
using support::typed;

// What screen row shows for record n: 80 columns from leftColumn, past-end text beyond count.
inline std::string windowRow(int n, int count, int length, int leftColumn = 1) {
    std::string text = n <= count ? recordText(n, length) : "PAST EOF";
    if (n > count) text.resize(std::size_t(length), ' ');
    text = text.size() >= std::size_t(leftColumn) ? text.substr(std::size_t(leftColumn - 1)) : "";
    text.resize(80, ' ');
    return text;
}

// Opens DATA.DAT with `count` records of `length` bytes, runs `keys`, and checks that the
// program got as far as the editor and ended only because the script ran out.
inline void runKeys(Scenario& s, int count, int length, const Keys& keys) {
    s.writeFile("DATA.DAT", makeRecords(count, length));
    s.open("DATA.DAT", std::to_string(length));
    for (const Key& k : keys) s.press(k);
    ProgramEnd end = s.run();
    ASSERT_EQ(end.kind, ProgramEnd::Kind::inputEnded) << s.screen();
}

}  // namespace recpad::test
