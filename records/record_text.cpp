#include "records/record_text.h"

#include "text/code_pages.h"

namespace recpad {

std::string fitToRecord(const std::string& text, int32_t recordLength) {
    std::string fitted = text.substr(0, std::size_t(recordLength));
    fitted.resize(std::size_t(recordLength), ' ');
    return fitted;
}

std::string pastEndText(int32_t recordLength, int codePage) {
    return inCodePage(fitToRecord("PAST EOF", recordLength), codePage);
}

}  // namespace recpad
