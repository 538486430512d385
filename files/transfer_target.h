// The transfer's target. A regular file, or a name that holds none yet, is written under a
// temporary name beside it, `.NAME.recpad-partial`, and that file takes the target's name when
// the copy ends, however it ends: so a kill at any moment leaves under the name what was there
// before or whole records, never a torn one, and the old target stays whole until then. A
// device, a FIFO or a terminal is written directly.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "files/record_file.h"

namespace recpad {

class TransferTarget {
  public:
    explicit TransferTarget(std::string name) : targetName(std::move(name)) {}
    TransferTarget(const TransferTarget&) = delete;
    TransferTarget& operator=(const TransferTarget&) = delete;
    // An end by an error or a signal renames what was copied, as finish() does.
    ~TransferTarget();

    // The length of what the name holds now, 0 when nothing: looked at without creating or
    // writing anything, with the errors of an open of the target.
    int64_t existingLength() const;
    // The file the copy writes, from its record 1 on: the temporary, made anew with the old
    // target's permission bits (or 0666 less the umask), or the target itself.
    RecordFile& open(int recordLength);
    RecordFile& copy() { return file; }
    // Syncs and closes the copy and gives it the target's name. A failure is reported after
    // the rename, which takes place whatever the copy holds.
    void finish();

    // The temporary's name for a target's file name (after its links), as the system takes it.
    static std::string temporaryPath(const std::string& path);

  private:
    std::string targetName;  // CP437, as typed
    RecordFile file;
    std::string finalPath;  // the file the name leads to, through its links
    std::string temporary;  // empty when the target is written directly

    void openTemporary(const struct stat* old, int recordLength);
    RecordFile& openDirectly(int recordLength);
    int renameOntoTarget();
};

}  // namespace recpad
