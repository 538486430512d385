// A transfer long enough to be caught in the middle, and the checks of the files it leaves: a
// data file mostly sparse, so that it costs the test nothing to make, and a watch on any write.
#pragma once

#include <cstdint>
#include <string>

#include "pty_session.h"

namespace recpad::e2e {

// Sees any write to a file from the moment it is made: every write and every change of length
// is an event, so even a record written again with the same bytes shows.
class WriteWatch {
  public:
    explicit WriteWatch(const std::string& file);
    ~WriteWatch();
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Ask once the writer has ended, when all its events are queued.
    bool written();

  private:
    int fd;
    bool seen = false;
};

// Four hundred million records: the first twenty million a pattern (as many as 64 MiB holds,
// for long records), the rest a sparse tail of zero bytes. The copy runs for seconds, long
// after its first progress number shows, even on a loaded machine.
struct LongData {
    std::string pattern;
    std::uintmax_t size = 0;
};

LongData longTransferData(int length);
// Empty, or why the machine cannot make the file.
std::string writeLongData(const std::string& file, const LongData& data);
// The file as made: the pattern, then zero bytes up to its size.
bool holdsData(const std::string& file, const LongData& data);
// The first records of the data, as many as the bytes hold.
bool isStartOf(const std::string& copied, const LongData& data);

// The progress number at row 24, column 41, once the transfer has shown one.
long progressShown(const PtySession& s);
// Starts the transfer of DATA.DAT to OUT.DAT and waits until it is under way.
void startLongTransfer(PtySession& s, int length);

}  // namespace recpad::e2e
