// What an export of records is asked to do: the data file, its layout and the rows wanted.
#pragma once

#include <cstdint>
#include <string>

#include "app/options.h"
#include "records/layout.h"

namespace recpad {

struct CsvExport {
    std::string fileName;      // CP437, as the editor takes a typed name
    std::string fileShown;     // the name as messages show it
    int32_t recordLength = 0;  // 1-2048
    int codePage = 0;          // what the bytes are decoded through
    Layout layout;             // a column per field, and a header row; none: the record whole
    bool json = false;         // JSON Lines instead of CSV
    RecordRange range;         // --records: the records written, counted from 1
    int32_t csvType = 0;       // with record types, the one --csv writes (--csv-type)
    // The end signal that has come since the last call, or 0; asked between blocks.
    int (*takeEndSignal)() = nullptr;
};

}  // namespace recpad
