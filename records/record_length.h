// The longest record the editor and the batch commands take, and the length guess considers.
#pragma once

#include <cstdint>

namespace recpad {

inline constexpr int32_t maxEditRecordLength = 2048;

}  // namespace recpad
