// STUB
#include "console/keys.h"

namespace recpad {

// Takes the first byte as the key, using one; empty input stays incomplete.
DecodedKey decodeKey(std::string_view bytes, bool, unsigned char) {
    if (bytes.empty()) return {};
    return {DecodedKey::Status::key, std::string(1, bytes[0]), 1};
}

}  // namespace recpad
