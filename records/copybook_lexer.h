// The words, literals and periods of a copybook's program text.
#pragma once

#include <string>

#include "records/copybook_source.h"

namespace recpad {

struct Token {
    enum class Kind : unsigned char {
        word,    // a COBOL word, upper case: "CUST-NAME", "PIC", "05"
        number,  // a numeric literal with a sign or a point: "-1.5"
        text,    // an alphanumeric literal's characters, quotes taken off
        hex,     // X'..': its bytes
        period,  // the separator that ends an entry
        other,   // any other character
        bad,     // a literal that is not closed: text says why
        end,
    };
    Kind kind = Kind::end;
    std::string text;
    SourcePosition at;
};

struct Lexer {
    const CopybookSource& source;
    std::size_t at = 0;

    Token next();
    // The character-string of a PICTURE clause: every byte up to a blank, or to a period, comma
    // or semicolon that a blank follows.
    Token picture();
    Token peek() {
        const std::size_t here = at;
        Token t = next();
        at = here;
        return t;
    }
};

// How a message names a token: "\"PIC\"", "the period", "the end of the copybook".
std::string tokenShown(const Token& token);

}  // namespace recpad
