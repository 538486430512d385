// STUB
#include "console/record_file.h"

namespace recpad {

// Does no file work: opening, reading, writing and closing leave everything as it was, and the
// length is 0 throughout. The one state kept here is the writeBehind flag.
RecordFile::~RecordFile() { close(); }
void RecordFile::openRecords(const std::string&, int) {}
int64_t RecordFile::fileLength() { return 0; }
void RecordFile::readRecord(int32_t) {}
void RecordFile::writeRecord(int32_t) {}
void RecordFile::fillBuffer(std::string_view) {}
void RecordFile::close() {}
void RecordFile::closeAll() {}
void RecordFile::setWriteBehind(bool on) { writeBehind = on; }
void RecordFile::flushBehind() {}
void emptyFile(const std::string&) {}
void deleteFiles(const std::string&) {}

}  // namespace recpad
