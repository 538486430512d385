// Columns are counted after tabs are expanded, so a tab-indented copybook reads as cobc reads
// it and a message's column is the one an editor with tab stops of 8 shows.
#include "records/copybook_source.h"

#include <cctype>

namespace recpad {

namespace {

constexpr std::size_t tabWidth = 8;
constexpr std::size_t indicatorAt = 6;  // column 7
constexpr std::size_t textAt = 7;       // column 8
constexpr std::size_t textLength = 65;  // columns 8-72

bool isBlank(char c) {
    return c == ' ';
}

bool blankText(std::string_view text) {
    for (char c : text)
        if (!isBlank(c)) return false;
    return true;
}

std::string expandTabs(std::string_view line) {
    std::string out;
    for (char c : line) {
        if (c == '\t') {
            out.append(tabWidth - out.size() % tabWidth, ' ');
        } else {
            out += c;
        }
    }
    return out;
}

bool isIndicator(char c) {
    return c == ' ' || c == '*' || c == '/' || c == '-' || c == 'D' || c == 'd' || c == '$';
}

bool isCommentIndicator(char c) {
    return c == '*' || c == '/' || c == 'D' || c == 'd' || c == '$';
}

// A sequence area holds a number or one word, never two.
bool soundSequenceArea(std::string_view area) {
    const std::size_t first = area.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    const std::size_t last = area.find_last_not_of(' ');
    return area.substr(first, last - first + 1).find(' ') == std::string_view::npos;
}

std::string_view fixedText(std::string_view line) {
    if (line.size() <= textAt) return {};
    return line.substr(textAt, textLength);
}

// The quote a text leaves open at its end, given the one open at its start ('\0': none); a
// "*>" outside a literal ends the text.
char openQuote(std::string_view text, char open, std::size_t* commentAt) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (open != '\0') {
            if (c == open) open = '\0';  // a doubled quote reopens at the next byte
        } else if (c == '"' || c == '\'') {
            open = c;
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '>') {
            if (commentAt) *commentAt = i;
            return '\0';
        }
    }
    return open;
}

// Builds the program text line by line.
struct SourceBuilder {
    CopybookSource out;
    char open = '\0';  // the quote the text so far leaves open

    void add(char c, int line, int column) {
        out.text += c;
        out.positions.push_back({line, column});
    }
    void addText(std::string_view text, int line, int column) {
        std::size_t commentAt = text.size();
        open = openQuote(text, open, &commentAt);
        for (std::size_t i = 0; i < commentAt; ++i) add(text[i], line, column + int(i));
    }
    void endLine(int line, int column) { add('\n', line, column); }
    // Joins a continuation line to the text before it: inside a literal, the literal runs to
    // column 72 and goes on after the continuation line's first quote; a word goes on at the
    // line's first non-blank byte.
    void continueWith(std::string_view text, int line) {
        if (!out.text.empty() && out.text.back() == '\n') {
            out.text.pop_back();
            out.positions.pop_back();
        }
        std::size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) return;
        if (open != '\0') {
            padLiteral();
            if (text[first] == open) ++first;
        } else {
            while (!out.text.empty() && isBlank(out.text.back())) {
                out.text.pop_back();
                out.positions.pop_back();
            }
        }
        addText(text.substr(first), line, int(textAt + first) + 1);
    }
    // The blanks of a literal up to column 72 of the line it was continued from.
    void padLiteral() {
        if (out.positions.empty()) return;
        const SourcePosition last = out.positions.back();
        for (int column = last.column + 1; column <= int(textAt + textLength); ++column)
            add(' ', last.line, column);
    }
};

CopybookSource readFixed(const std::vector<std::string>& lines) {
    SourceBuilder b;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int number = int(n) + 1;
        const char indicator = line.size() > indicatorAt ? line[indicatorAt] : ' ';
        if (isCommentIndicator(indicator)) continue;
        const std::string_view text = fixedText(line);
        if (indicator == '-') {
            b.continueWith(text, number);
            b.endLine(number, int(textAt + text.size()) + 1);
            continue;
        }
        b.addText(text, number, int(textAt) + 1);
        b.endLine(number, int(textAt + text.size()) + 1);
    }
    b.out.positions.push_back(b.out.positions.empty() ? SourcePosition{1, 1}
                                                      : b.out.positions.back());
    b.out.fixedForm = true;
    return std::move(b.out);
}

// Free form: the whole line is text; ">>" directives are left out.
CopybookSource readFree(const std::vector<std::string>& lines) {
    SourceBuilder b;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int number = int(n) + 1;
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line.compare(first, 2, ">>") == 0) continue;
        b.addText(line, number, 1);
        b.endLine(number, int(line.size()) + 1);
    }
    b.out.positions.push_back(b.out.positions.empty() ? SourcePosition{1, 1}
                                                      : b.out.positions.back());
    return std::move(b.out);
}

}  // namespace

std::vector<std::string> copybookLines(std::string_view file) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find('\n', at);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(expandTabs(line));
        at = end + 1;
    }
    return lines;
}

bool fixedForm(const std::vector<std::string>& lines) {
    bool sawText = false;
    for (const std::string& line : lines) {
        if (line.size() > indicatorAt && !isIndicator(line[indicatorAt])) return false;
        if (!soundSequenceArea(std::string_view(line).substr(0, indicatorAt))) return false;
        const char indicator = line.size() > indicatorAt ? line[indicatorAt] : ' ';
        const std::string_view text = fixedText(line);
        if (sawText || isCommentIndicator(indicator) || blankText(text)) continue;
        sawText = true;
        const std::size_t first = text.find_first_not_of(' ');
        if (!std::isdigit(static_cast<unsigned char>(text[first]))) return false;
    }
    return true;
}

CopybookSource readCopybookSource(std::string_view file) {
    const std::vector<std::string> lines = copybookLines(file);
    return fixedForm(lines) ? readFixed(lines) : readFree(lines);
}

}  // namespace recpad
