// STUB
#include "console/program_end.h"
#include "console/console.h"

namespace recpad {

void failWithError(int number, std::source_location where) {
    throw ProgramEnd{ProgramEnd::Kind::error, number, 0, where.line(), where.file_name()};
}
std::string errorReport(const ProgramEnd&) { return {}; }
void finishProgram(Console&, const ProgramEnd&) {}

}  // namespace recpad
