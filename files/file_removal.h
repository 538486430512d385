// Emptying and deleting files by name, apart from the record files that read and write them.
#pragma once

#include <string>

namespace recpad {

// Cuts an existing file to length 0 or creates it empty; a file open as a RecordFile is error 55.
void emptyFile(const std::string& name);
// Deletes every ordinary file matching the pattern (wildcards * and ?); none is error 53.
void deleteFiles(const std::string& pattern);

}  // namespace recpad
