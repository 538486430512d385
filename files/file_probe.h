// What a file name stands for, found out without opening anything: the file-name dialogue must
// not create a file only to learn that it was missing.
#pragma once

#include <cstdint>
#include <string>

namespace recpad {

struct FileProbe {
    bool exists = false;
    int64_t length = 0;  // bytes, when it exists
};

// How the file is to be opened after the probe: for editing, read-write where it can be; for
// reading only, never for writing.
enum class OpenFor { editing, reading };

// The name is CP437 bytes, as typed. An existing file is opened and closed again as it is to be
// opened, never created. A name no file can have ends the program with the file error
// numbers: empty 52; a wildcard, a NUL byte or too long 64; a directory on the path that does
// not exist 76; a busy file 70; a directory where a file is wanted, or any other refusal, 75.
FileProbe probeFile(const std::string& name, OpenFor use = OpenFor::editing);

}  // namespace recpad
