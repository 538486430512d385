// The file error numbers and what the system's answers map to, shared by the record files, the
// probe of a file name, and the emptying and deleting of files by name.
#pragma once

#include <string>

namespace recpad::file_error {

inline constexpr int badLength = 5;
inline constexpr int noName = 52;  // also: an operation on a file that is not open
inline constexpr int noMatch = 53;
inline constexpr int alreadyOpen = 55;
inline constexpr int diskFull = 61;
inline constexpr int badPosition = 63;
inline constexpr int badName = 64;
inline constexpr int directoryFull = 67;
inline constexpr int locked = 70;
inline constexpr int refused = 75;
inline constexpr int noPath = 76;

// The name for the system call (CP437 converted to UTF-8); refuses what no system call should
// see: an empty name (52), a NUL, wildcards where they are not wanted, an overlong path (64).
std::string systemPath(const std::string& name, bool refuseWildcards);

// The system refused the access asked for, where a lesser access may still be allowed.
bool accessRefused(int err);

int openError(int err, bool emptying);
int writeError(int err);
int unlinkError(int err);

// A missing name is only "no such file" when its directory is there to hold it: else 76, or
// 75 when the directory cannot be looked at.
void requireDirectory(const std::string& directory);

// open(2), retried after a signal; close-on-exec, new files 0666 less the umask.
int openRetrying(const std::string& path, int flags);

}  // namespace recpad::file_error
