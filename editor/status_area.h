// Rows 21-25 of the editing screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

void drawStatusArea(Editor& ed);
void showPosition(Editor& ed);

// Blanks the message field; the cursor stays behind it.
void blankMessageField(Editor& ed);
// Shows `text` in the message field, blanked first, and puts the cursor back on the window.
void showMessage(Editor& ed, std::string_view text);

// The end of a dialogue on rows 22-24: the rows cleared, the whole screen the region again,
// the status area redrawn with the position and the cursor back where the turn found it.
void leaveDialogue(Editor& ed);
// A prompt of a dialogue on rows 22-24 of a command beyond the help line's: Esc or Ctrl-C
// leaves the dialogue (as leaveDialogue) with nothing done, and there is no answer. At the
// prompts of the help line's commands Ctrl-C stays a break.
std::optional<std::string> askInDialogue(Editor& ed, std::string_view prompt);
// As askInDialogue, the answer typed in the code page as typing into a record is, and given as
// its bytes: a character the page cannot hold is refused as it is typed, with the bell, and
// named in the message field.
std::optional<std::string> askInDialogue(Editor& ed, std::string_view prompt, int codePage);

// Names the code page, or blanks its place for 437; the cursor stays behind it.
void showCodePageName(Editor& ed);

}  // namespace recpad
