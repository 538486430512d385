// The first and the last bytes of a named file, for a look at what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace recpad {

struct FileSample {
    bool exists = false;
    int64_t length = 0;  // the whole file's
    std::string head;    // its first bytes, as many as asked for
    std::string tail;    // its last bytes; the end of head again when head reaches the end
};

// Reads the file for reading only: nothing is created, changed or locked. A missing file is
// one that does not exist. The name is CP437 bytes, as typed; a name no file can have, a
// directory, or a refused read end the program with the file error numbers, as probeFile does.
FileSample readFileSample(const std::string& name, std::size_t headBytes, std::size_t tailBytes);

}  // namespace recpad
