// The layout named by --layout, read and checked whole before anything else happens.
#pragma once

#include <string>

#include "app/options.h"
#include "records/copybook.h"
#include "records/layout.h"

namespace recpad {

// True without --layout, or with a sound layout whose fields fit the LENGTH given; otherwise
// false with the problem, a usage error that names the file's line (and, for a copybook, its
// column). A copybook gives the layout of the 01 level --record names, or of the one LENGTH
// bytes long.
bool takeLayout(const Options& options, Layout& layout, std::string& problem);
// The same for the editor, which may learn the length at its prompt: a copybook of several 01
// levels given neither --record nor LENGTH leaves the layout empty and every 01 level in
// `choices`, to be chosen by the length.
bool takeLayout(const Options& options, Layout& layout, CopybookReading& choices,
                std::string& problem);

}  // namespace recpad
