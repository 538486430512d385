// Record types: a file of several kinds of record, told apart by the value of a field, each
// kind described by one alternative of a REDEFINES set (--type FIELD=VALUE:GROUP). Every user
// of a record's fields (the status area, the record view, the export, the check) asks here
// which of the overlaid items describe it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"

namespace recpad {

// Adds the rule of one --type to the copybook's layout. VALUE is text in the code page (UTF-8
// here), or X'..' in hex, padded with the code page's blanks to the field's length, as COBOL
// compares text. Every GROUP must be an alternative of one REDEFINES set. The problem, or
// empty.
std::string addTypeRule(Layout& layout, std::string_view rule, int codePage);

// The record's type, a RecordTypes::groups index: that of the first rule whose field holds its
// value; 0, the first group, when none does, and always without types.
int32_t recordType(const Layout& layout, std::string_view record);

// Whether the field describes records of the type: it lies in the type's group (or in a group
// the type's lies in), or outside the types' set, and in the first alternative of every other
// REDEFINES set. Without types, whether it lies in first alternatives only.
bool fieldOfType(const Layout& layout, int32_t type, const Field& field);

// The elementary items (66 levels left out) that describe this record, in record order.
std::vector<const Field*> recordFields(const Layout& layout, std::string_view record);

// The elementary item of the record's type at a record column, or null in a gap.
const Field* recordFieldAt(const Layout& layout, std::string_view record, int32_t column);

// The type's group name; empty without types.
std::string typeName(const Layout& layout, int32_t type);
// The type GROUP names (any case), or -1.
int32_t findType(const Layout& layout, std::string_view group);

}  // namespace recpad
