// The line input: a line typed at a prompt, with its editing keys, drawn into the console's
// cells as it is typed and followed when the scrolling region moves it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/console.h"

namespace recpad {

// The line being typed occupies consecutive cells from its start; each row it reaches is a
// segment, whose screen row is remembered so that scrolling (which moves the segments up) does
// not lose track of the text. A segment scrolled out of the region is gone from the screen.
class LineInput {
  public:
    explicit LineInput(Console& console)
        : con(console),
          startColumn(console.cursorColumn),
          segmentRows{console.cursorRow},
          seenScrolls(console.scrollCount) {}
    // A line typed in a code page (PageTyping): its text is the page's bytes.
    LineInput(Console& console, PageTyping pageTyping);

    std::string run();
    // As run, but Esc or Ctrl-C leaves: no answer.
    std::optional<std::string> runOrLeave();
    std::string echo(std::string_view answer);

  private:
    static constexpr std::size_t maxLength = 255;
    static constexpr int lostRow = 0;

    Console& con;
    std::string text;
    std::size_t cursor = 0;  // index into text
    bool insertMode = false;
    bool leavable = false;         // Esc and Ctrl-C leave the prompt
    bool left = false;             // they did
    int startColumn;               // 1-81: where the first byte goes (81 wraps at once)
    std::vector<int> segmentRows;  // screen row of each segment, lostRow once scrolled away
    std::uint64_t seenScrolls;
    std::optional<PageTyping> typing;  // none: the line is code page 437 text
    unsigned char blank = ' ';         // the blank of the line's page

    int page() const { return typing ? typing->codePage : 0; }

    bool handleKey(Key key);
    void handleExtended(unsigned char code);
    void handleByte(unsigned char byte);

    void typeCharacter(char32_t character);
    void typeKeyByte(unsigned char key);
    void refuse(char32_t character);
    bool isWordByte(char byte) const;
    bool typeByte(unsigned char byte);
    void moveTo(std::size_t index);
    void erase(std::size_t from, std::size_t count);
    void tab();
    void wordLeft();
    void wordRight();
    void setInsertMode(bool on);
    [[noreturn]] void breakInput();

    std::size_t segmentOf(std::size_t index) const;
    int columnOf(std::size_t index) const;
    void ensureSegment(std::size_t segment);
    void followScrolls();
    void writeCell(std::size_t index, unsigned char byte, int codePage);
    void redrawFrom(std::size_t from, std::size_t oldLength);
    void placeCursor();
};

}  // namespace recpad
