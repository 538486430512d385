// The bells a console rings, counted through the link a terminal rings them by, so the
// console itself keeps no count for tests.
#pragma once

#include "console/screen/console.h"

namespace recpad::support {

class Bells {
  public:
    explicit Bells(Console& console) {
        console.terminal.ringBell = [this] { ++rung; };
    }
    Bells(const Bells&) = delete;
    Bells& operator=(const Bells&) = delete;
    int count() const { return rung; }

  private:
    int rung = 0;
};

}  // namespace recpad::support
