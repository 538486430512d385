// One entry at a time: the level number, the name, then the clauses in any order up to the
// period. A fault ends the reading at once with the place and what was expected there.
#include "records/copybook_parser.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "records/copybook_lexer.h"

namespace recpad {

namespace {

struct ParseFault {
    CopybookProblem problem;
};

struct UsageWord {
    const char* word;
    Usage usage;
};
constexpr std::array<UsageWord, 17> usageWords = {{
    {"DISPLAY", Usage::display},
    {"COMP", Usage::binary},
    {"COMPUTATIONAL", Usage::binary},
    {"COMP-4", Usage::binary},
    {"COMPUTATIONAL-4", Usage::binary},
    {"BINARY", Usage::binary},
    {"COMP-5", Usage::native},
    {"COMPUTATIONAL-5", Usage::native},
    {"COMP-3", Usage::packed},
    {"COMPUTATIONAL-3", Usage::packed},
    {"PACKED-DECIMAL", Usage::packed},
    {"COMP-1", Usage::float4},
    {"COMPUTATIONAL-1", Usage::float4},
    {"COMP-2", Usage::float8},
    {"COMPUTATIONAL-2", Usage::float8},
    {"POINTER", Usage::pointer},
    {"INDEX", Usage::index},
}};

const UsageWord* findUsage(std::string_view word) {
    for (const UsageWord& u : usageWords)
        if (word == u.word) return &u;
    return nullptr;
}

// Words that begin a clause, so that an entry without a name is told from one with.
bool isClauseWord(std::string_view w) {
    static constexpr std::array<std::string_view, 20> words = {
        "REDEFINES", "BLANK",   "EXTERNAL", "GLOBAL",       "JUSTIFIED", "JUST",  "OCCURS",
        "PIC",       "PICTURE", "SIGN",     "LEADING",      "TRAILING",  "SYNC",  "USAGE",
        "VALUE",     "VALUES",  "RENAMES",  "SYNCHRONIZED", "IS",        "FILLER"};
    return findUsage(w) || std::find(words.begin(), words.end(), w) != words.end();
}

bool isNumberWord(const Token& t) {
    return t.kind == Token::Kind::word && !t.text.empty() &&
           std::all_of(t.text.begin(), t.text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool isLevel(int level) {
    return (level >= 1 && level <= 49) || level == 66 || level == 77 || level == 88;
}

struct Parser {
    Lexer lex;
    CopybookTree tree;
    std::vector<CopybookItem*> open;  // the items the next entry may lie in, outermost first

    [[noreturn]] void fail(const Token& t, const std::string& expected) {
        if (t.kind == Token::Kind::bad) throw ParseFault{{t.at, t.text}};
        throw ParseFault{{t.at, "expected " + expected + ", found " + tokenShown(t)}};
    }
    [[noreturn]] void fail(SourcePosition at, const std::string& text) {
        throw ParseFault{{at, text}};
    }
    // An optional word: taken when it comes next.
    bool optional(std::string_view word) {
        const Token t = lex.peek();
        if (t.kind != Token::Kind::word || t.text != word) return false;
        lex.next();
        return true;
    }
    std::string name(const char* expected) {
        const Token t = lex.next();
        if (t.kind != Token::Kind::word || isNumberWord(t)) fail(t, expected);
        return t.text;
    }
    int32_t whole(const char* expected) {
        const Token t = lex.next();
        if (!isNumberWord(t) || t.text.size() > 9) fail(t, expected);
        return int32_t(std::stol(t.text));
    }

    ConditionValue literal();
    void conditionValues(Condition& condition);
    void occurs(CopybookItem& item);
    void sign(CopybookItem& item);
    bool clause(CopybookItem& item, const Token& t);
    void entryClauses(CopybookItem& item);
    void renamesEntry(CopybookItem& item);
    void conditionEntry(const Token& level);
    void place(CopybookItem item, const Token& level);
    bool entry();
};

ConditionValue Parser::literal() {
    using Kind = ConditionValue::Kind;
    Token t = lex.next();
    if (t.kind == Token::Kind::word && t.text == "ALL") t = lex.next();
    if (t.kind == Token::Kind::number || isNumberWord(t)) return {Kind::number, t.text, {}, false};
    if (t.kind == Token::Kind::text || t.kind == Token::Kind::hex)
        return {Kind::text, t.text, {}, false};
    struct Figurative {
        std::string_view word;
        Kind kind;
    };
    static constexpr Figurative figuratives[] = {
        {"ZERO", Kind::zeros},
        {"ZEROS", Kind::zeros},
        {"ZEROES", Kind::zeros},
        {"SPACE", Kind::spaces},
        {"SPACES", Kind::spaces},
        {"QUOTE", Kind::quotes},
        {"QUOTES", Kind::quotes},
        {"HIGH-VALUE", Kind::highValues},
        {"HIGH-VALUES", Kind::highValues},
        {"LOW-VALUE", Kind::lowValues},
        {"LOW-VALUES", Kind::lowValues},
        {"NULL", Kind::lowValues},
        {"NULLS", Kind::lowValues},
    };
    if (t.kind == Token::Kind::word)
        for (const Figurative& f : figuratives)
            if (t.text == f.word) return {f.kind, {}, {}, false};
    fail(t, "a literal");
}

void Parser::conditionValues(Condition& condition) {
    optional("IS") || optional("ARE");
    do {
        ConditionValue value = literal();
        if (optional("THRU") || optional("THROUGH")) {
            const ConditionValue high = literal();
            value.high = high.low;
            value.range = true;
        }
        condition.values.push_back(std::move(value));
    } while (lex.peek().kind != Token::Kind::period && lex.peek().kind != Token::Kind::end &&
             !(lex.peek().kind == Token::Kind::word && lex.peek().text == "WHEN"));
}

void Parser::occurs(CopybookItem& item) {
    item.occursMax = whole("the count of OCCURS");
    item.occursMin = item.occursMax;
    if (optional("TO")) {
        item.occursMin = item.occursMax;
        item.occursMax = whole("the largest count of OCCURS ... TO");
    }
    optional("TIMES");
    if (optional("DEPENDING")) {
        optional("ON");
        item.dependingOn = name("the name of the count field after DEPENDING ON");
    }
    for (;;) {
        if (optional("ASCENDING") || optional("DESCENDING")) {
            optional("KEY");
            optional("IS");
        } else if (optional("INDEXED")) {
            optional("BY");
        } else {
            return;
        }
        name("a name");
        while (lex.peek().kind == Token::Kind::word && !isClauseWord(lex.peek().text) &&
               lex.peek().text != "ASCENDING" && lex.peek().text != "DESCENDING" &&
               lex.peek().text != "INDEXED")
            lex.next();
    }
}

void Parser::sign(CopybookItem& item) {
    const Token t = lex.next();
    if (t.kind != Token::Kind::word || (t.text != "LEADING" && t.text != "TRAILING"))
        fail(t, "LEADING or TRAILING");
    item.signLeading = t.text == "LEADING";
    if (optional("SEPARATE")) {
        item.signSeparate = true;
        optional("CHARACTER");
    }
}

// One clause whose first word is `t`; false when `t` begins none.
bool Parser::clause(CopybookItem& item, const Token& t) {
    if (t.kind != Token::Kind::word) return false;
    const std::string& w = t.text;
    if (w == "REDEFINES") {
        item.redefines = name("the name of the item redefined");
    } else if (w == "BLANK") {
        optional("WHEN");
        if (!optional("ZERO") && !optional("ZEROS") && !optional("ZEROES"))
            fail(lex.next(), "ZERO after BLANK WHEN");
        item.blankWhenZero = true;
    } else if (w == "EXTERNAL" || w == "GLOBAL") {
    } else if (w == "JUSTIFIED" || w == "JUST") {
        optional("RIGHT");
        item.justified = true;
    } else if (w == "OCCURS") {
        occurs(item);
    } else if (w == "PIC" || w == "PICTURE") {
        Token p = lex.picture();
        if (p.text == "IS") p = lex.picture();
        if (p.kind == Token::Kind::end) fail(p, "a picture string");
        item.picture = p.text;
        item.pictureAt = p.at;
    } else if (w == "SIGN") {
        optional("IS");
        sign(item);
    } else if (w == "LEADING" || w == "TRAILING") {
        item.signLeading = w == "LEADING";
        if (optional("SEPARATE")) {
            item.signSeparate = true;
            optional("CHARACTER");
        }
    } else if (w == "SYNCHRONIZED" || w == "SYNC") {
        optional("LEFT") || optional("RIGHT");
        item.synchronized = true;
    } else if (w == "USAGE") {
        optional("IS");
        const Token u = lex.next();
        const UsageWord* usage = u.kind == Token::Kind::word ? findUsage(u.text) : nullptr;
        if (!usage) fail(u, "a usage such as DISPLAY, COMP, COMP-3 or COMP-5");
        item.usage = usage->usage;
        item.usageGiven = true;
    } else if (const UsageWord* usage = findUsage(w)) {
        item.usage = usage->usage;
        item.usageGiven = true;
    } else if (w == "VALUE") {
        optional("IS");
        literal();
    } else {
        return false;
    }
    return true;
}

void Parser::entryClauses(CopybookItem& item) {
    for (;;) {
        const Token t = lex.next();
        if (t.kind == Token::Kind::period) return;
        if (!clause(item, t))
            fail(t, "a clause such as PIC, USAGE, OCCURS or REDEFINES, or the period");
    }
}

void Parser::renamesEntry(CopybookItem& item) {
    const Token t = lex.next();
    if (t.kind != Token::Kind::word || t.text != "RENAMES") fail(t, "RENAMES");
    item.renames = name("the name of the first item renamed");
    if (optional("THRU") || optional("THROUGH"))
        item.renamesThru = name("the name of the last item renamed");
    const Token end = lex.next();
    if (end.kind != Token::Kind::period) fail(end, "the period");
}

void Parser::conditionEntry(const Token& level) {
    Condition condition;
    condition.name = name("the name of the condition");
    const Token t = lex.next();
    if (t.kind != Token::Kind::word || (t.text != "VALUE" && t.text != "VALUES")) fail(t, "VALUE");
    conditionValues(condition);
    if (optional("WHEN")) {
        optional("SET");
        optional("TO");
        optional("FALSE");
        optional("IS");
        literal();
    }
    const Token end = lex.next();
    if (end.kind != Token::Kind::period) fail(end, "the period");
    if (open.empty() || (open.size() == 1 && open[0]->level == 0))
        fail(level.at, "an 88 level needs an item before it");
    open.back()->conditions.push_back(std::move(condition));
}

// Puts the item where its level number says: below the last item of a smaller number, beside
// one of the same number.
void Parser::place(CopybookItem item, const Token& level) {
    if (item.level == 1 || item.level == 77 || open.empty()) {
        if (item.level != 1 && item.level != 77) {
            tree.records.push_back(CopybookItem{});  // the record a copybook of 05 levels is
            tree.records.back().at = item.at;
            open = {&tree.records.back()};
        } else {
            tree.records.push_back(std::move(item));
            open = {&tree.records.back()};
            return;
        }
    }
    if (item.level == 66) {
        open.resize(1);
        open[0]->children.push_back(std::move(item));
        return;
    }
    if (open.front()->level == 77) fail(level.at, "a 77 level has no items below it");
    bool climbed = false;
    while (open.size() > 1 && open.back()->level > item.level) {
        open.pop_back();
        climbed = true;
    }
    if (open.size() > 1 && open.back()->level == item.level) {
        open.pop_back();
    } else if (climbed || open.back()->level >= item.level) {
        fail(level.at, "level " + level.text + " matches no level of the items above it");
    }
    open.back()->children.push_back(std::move(item));
    open.push_back(&open.back()->children.back());
}

bool Parser::entry() {
    const Token level = lex.next();
    if (level.kind == Token::Kind::end) return false;
    if (!isNumberWord(level) || level.text.size() > 2 || !isLevel(std::stoi(level.text)))
        fail(level, "a level number (01-49, 66, 77 or 88)");
    if (level.text == "88") {
        conditionEntry(level);
        return true;
    }
    CopybookItem item;
    item.level = std::stoi(level.text);
    item.at = level.at;
    const Token next = lex.peek();
    if (next.kind == Token::Kind::word && !isNumberWord(next) &&
        (next.text == "FILLER" || !isClauseWord(next.text))) {
        lex.next();
        if (next.text != "FILLER") item.name = next.text;
    }
    if (item.level == 66) {
        if (item.name.empty()) fail(next, "the name of the 66 level");
        renamesEntry(item);
    } else {
        entryClauses(item);
    }
    place(std::move(item), level);
    return true;
}

}  // namespace

CopybookTree parseCopybook(const CopybookSource& source) {
    Parser parser{Lexer{source, 0}, {}, {}};
    try {
        while (parser.entry()) {
        }
        if (parser.tree.records.empty())
            parser.fail(source.positions.back(), "the copybook describes no item");
    } catch (const ParseFault& fault) {
        return {{}, fault.problem};
    }
    return std::move(parser.tree);
}

}  // namespace recpad
