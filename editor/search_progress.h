// What a long pass over the data file shows while it runs (a find, the next invalid value),
// and the cancel the keyboard may ask for.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace recpad {

// Quiet for the first quarter of a second, then the word, the record reached and where that is
// in the file, ten times a second; the keyboard is asked for a cancel at every block.
class SearchProgress {
  public:
    explicit SearchProgress(Editor& e, std::string_view shownWord = "Searching");

    // False when the user cancelled (Esc or Ctrl-C).
    bool goOn(int64_t reached);

  private:
    using Clock = std::chrono::steady_clock;
    Editor& ed;
    std::string word;
    Clock::time_point due;
};

}  // namespace recpad
