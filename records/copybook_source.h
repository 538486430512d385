// A copybook's text as the lexer reads it: the program text of every line, comment lines and
// the sequence and identification areas left out, continued lines joined, and each byte's line
// and column in the file kept for the messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace recpad {

struct SourcePosition {
    int line = 1;
    int column = 1;  // a tab counts to the next multiple of 8, as cobc counts it
};

struct CopybookSource {
    std::string text;                       // the program text, lines ended by '\n'
    std::vector<SourcePosition> positions;  // of each byte of text, and one past the end
    bool fixedForm = false;
};

// Fixed form (sequence numbers in columns 1-6, the indicator in column 7, the text in 8-72)
// or free form, told apart by the content (see fixedForm).
CopybookSource readCopybookSource(std::string_view file);

// True when every line fits fixed form, a sequence area of at most one word and a blank, '*',
// '/', '-', 'D' or '$' in column 7, and the first line of program text starts with its level
// number in columns 8-72 (a file of comments alone is fixed form too).
bool fixedForm(const std::vector<std::string>& lines);

// The file's lines, line ends (LF or CR LF) taken off and tabs expanded.
std::vector<std::string> copybookLines(std::string_view file);

}  // namespace recpad
