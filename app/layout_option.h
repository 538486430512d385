// The layout named by --layout, read and checked whole before anything else happens.
#pragma once

#include <string>

#include "app/options.h"
#include "records/layout.h"

namespace recpad {

// True without --layout, or with a sound layout whose fields fit the LENGTH given; otherwise
// false with the problem, a usage error that names the file's line (and, for a copybook, its
// column). A copybook gives the layout of the 01 level --record names, or of the one LENGTH
// bytes long.
bool takeLayout(const Options& options, Layout& layout, std::string& problem);

}  // namespace recpad
