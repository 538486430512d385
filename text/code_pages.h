// Code pages a data file's bytes can be read in: code page 437, the PC's own, and the EBCDIC
// and ASCII-based pages that mainframe and office files come in. Each byte stands for one
// Unicode character; a byte a page has no visible character for is drawn by its CP437 glyph.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace recpad {

// A byte the page leaves unassigned (five of code page 1252).
inline constexpr char32_t unassigned = 0xFFFF;

struct CodePage {
    std::string_view name;                // as given to --codepage: "437", "037", "8859-1"
    std::array<char32_t, 256> character;  // what each byte stands for, controls included
};

// Page 0 is code page 437; the rest follow in the order Ctrl-Q C steps through them.
int codePageCount();
const CodePage& codePage(int index);
// The index of the page of that name (leading zeros optional, case ignored), or -1.
int findCodePage(std::string_view name);
// The names, blank-separated, for messages and --help.
std::string_view codePageNames();

// True when the page shows the byte as its character. Controls, unassigned bytes and the two
// characters that would pass for others (the no-break space for a blank, the soft hyphen for
// a hyphen) are not: they are drawn as the byte's CP437 glyph, marked, so no two bytes look
// alike.
bool showsAsCharacter(int page, unsigned char byte);
// The byte of the page that shows this character, or -1.
int byteShowing(int page, char32_t character);
// A byte as drawn in a code page: what a cell holds.
struct PageByte {
    int page;
    unsigned char byte;
};
// Where a character can be drawn, for text from outside (a layout's field names): the code
// page 437 byte whose glyph it is, a control aside; else the byte of the first other page that
// shows it as a character; nothing when no page has it.
std::optional<PageByte> pageByteShowing(char32_t character);
// What a typed character (the CP437 byte whose glyph it is) stores in a record read in the
// page: the byte showing that character; else the byte itself where the page draws it by that
// glyph; else -1, dropped.
int byteTyped(int page, unsigned char key);
// The same for a typed character by its code point: the byte of the page showing it; else the
// CP437 byte of that glyph where the page draws that byte by it; else -1, dropped. In code
// page 437, the byte of the glyph.
int byteTypedAs(int page, char32_t character);
// A CP437 text as the page's bytes that show it; a character it has no byte for is left out.
std::string inCodePage(std::string_view cp437Text, int page);

// A find or change text in the page's bytes, or the first character the page cannot hold.
struct EncodedText {
    std::string bytes;
    std::optional<char32_t> missing;  // set: the text is refused, bytes holds what came before
};
// UTF-8 from the command line: each character as the byte that shows it, or else the byte
// whose CP437 glyph it is where the page draws that byte by its glyph, as typing it would
// store. Bytes that are no UTF-8 are refused as U+FFFD.
EncodedText utf8InPage(std::string_view utf8, int page);

}  // namespace recpad
