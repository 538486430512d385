#include "records/field_type.h"

namespace recpad {

std::string_view usageName(Usage usage) {
    switch (usage) {
        case Usage::text:
            return "";
        case Usage::display:
            return "DISPLAY";
        case Usage::binary:
            return "COMP";
        case Usage::native:
            return "COMP-5";
        case Usage::packed:
            return "COMP-3";
        case Usage::float4:
            return "COMP-1";
        case Usage::float8:
            return "COMP-2";
        case Usage::pointer:
            return "POINTER";
        case Usage::index:
            return "INDEX";
    }
    return "";
}

}  // namespace recpad
