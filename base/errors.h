// Every error number the program reports, each named once, in the order of the manual's
// DIAGNOSTICS. Both sides of the console use them: failWithError(error::diskFull).
#pragma once

namespace recpad::error {

inline constexpr int badArgument = 5;  // an argument out of range inside the program, such as
                                       // a cursor outside the screen or a record length below 1
inline constexpr int overflow = 6;     // a number too large for a 32-bit integer to convert
inline constexpr int noName = 52;      // an empty file name, or an operation on a file not open
inline constexpr int noMatch = 53;     // no file matches the name to delete
inline constexpr int alreadyOpen = 55;
inline constexpr int diskFull = 61;       // also the quota or the file-size limit reached
inline constexpr int badPosition = 63;    // a record number below 1 or past the 32-bit range
inline constexpr int badName = 64;        // a name the system rejects, or a wildcard
inline constexpr int directoryFull = 67;  // also: no further file can be opened
inline constexpr int locked = 70;
inline constexpr int refused = 75;  // any other refusal to open, create, read, write or delete
inline constexpr int noPath = 76;   // a directory on the path is missing or is no directory

}  // namespace recpad::error
