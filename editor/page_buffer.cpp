// STUB
#include "editor/page_buffer.h"

namespace recpad {

std::string fitToRecord(const std::string& t, int32_t) { return t; }
std::string pastEndText(int32_t) { return {}; }
void loadPage(Editor&) {}
void flushPage(Editor&, bool) {}
void shiftPageForward(Editor&) {}
void shiftPageBack(Editor&) {}
int checkLineLengths(Editor&) { return 0; }
void reportWrongLength(Editor&, int) {}

}  // namespace recpad
