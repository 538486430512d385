// The banner and the dialogue messages, kept out of plain sight in the program file: every
// character is stored with 128 added to its code and is restored only into the copy being
// printed. The source holds them readable; the encoding happens while compiling.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace recpad {

class Console;

using HiddenView = std::span<const unsigned char>;

// Called only while compiling a text that cannot be hidden; it is not constexpr, so the build
// stops there.
inline void hiddenTextMustBePrintableAscii() {}

// The length comes from the literal itself: HiddenText text{"..."} holds its characters
// without the terminating NUL.
template <std::size_t Length>
class HiddenText {
  public:
    consteval HiddenText(const char (&text)[Length + 1]) {
        for (std::size_t i = 0; i < Length; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c > 126) hiddenTextMustBePrintableAscii();
            stored[i] = static_cast<unsigned char>(c + 128);
        }
    }
    constexpr HiddenView bytes() const { return stored; }
    constexpr operator HiddenView() const { return stored; }

  private:
    std::array<unsigned char, Length> stored{};
};

template <std::size_t N>
HiddenText(const char (&)[N]) -> HiddenText<N - 1>;

// The banner: lines 1-7 centred on rows 1-7, line 8 on row 9.
inline constexpr HiddenText bannerLine1{"recpad: an editor for files of fixed-length records"};
inline constexpr HiddenText bannerLine2{"The data file holds records of a single length,"};
inline constexpr HiddenText bannerLine3{"and nothing besides."};
inline constexpr HiddenText bannerLine4{"It shows the records twenty at a time"};
inline constexpr HiddenText bannerLine5{
    "as raw bytes. Overtype or insert, delete, mark records deleted"};
inline constexpr HiddenText bannerLine6{"(all bytes 250) and copy the file without them."};
inline constexpr HiddenText bannerLine7{"Ctrl-B goes back to the length question"};
inline constexpr HiddenText bannerLine8{
    "Give the name of an existing, non-empty file, then its record length."};

// The record-length dialogue.
inline constexpr HiddenText candidateHeading{"Record lengths (1-2048) that leave no bytes over:"};
inline constexpr HiddenText nearCandidateHeading{
    "Record lengths that leave exactly one byte over:"};
inline constexpr HiddenText rangeMessage{"Must be 1 to 2048."};

// The partial-record warning.
inline constexpr HiddenText warningHeading{"WARNING!"};
inline constexpr HiddenText warningLine2{"The partial record stays as is and is not shown."};
inline constexpr HiddenText warningLine3{
    "Press C to edit anyway, or any other key to choose a new length."};

// A working copy of the text, restored; the stored bytes stay as they are.
std::string restoreHidden(HiddenView text);
// The restored text, then a line end.
void printHidden(Console& console, HiddenView text);
// The same, centred on the 80-column line (a text of 80 or more from the current column).
void printHiddenCentred(Console& console, HiddenView text);

}  // namespace recpad
