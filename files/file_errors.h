// What the system's answers map to among the error numbers, shared by the record files, the
// probe of a file name, and the emptying and deleting of files by name.
#pragma once

#include <cstdint>
#include <string>

#include "base/errors.h"

namespace recpad::file_error {

// The name for the system call (CP437 converted to UTF-8); refuses what no system call should
// see: an empty name (52), a NUL, wildcards where they are not wanted, an overlong path (64).
std::string systemPath(const std::string& name, bool refuseWildcards);

// The system refused the access asked for, where a lesser access may still be allowed.
bool accessRefused(int err);

int openError(int err, bool emptying);
int writeError(int err);
int unlinkError(int err);

// The directory a system path names its file in: "." for a bare name.
std::string parentOf(const std::string& path);

// A missing name is only "no such file" when its directory is there to hold it: else 76, or
// 75 when the directory cannot be looked at, with the reason told for the name (the path).
void requireDirectory(const std::string& directory, const std::string& name);

// open(2), retried after a signal; close-on-exec, new files 0666 less the umask.
int openRetrying(const std::string& path, int flags);

// pread(2) until `count` bytes or the end of the file, retried after a signal; the bytes
// read, or -1 when the system refuses.
int64_t readAt(int fd, char* data, int64_t count, int64_t position);

}  // namespace recpad::file_error
