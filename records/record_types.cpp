// A type is chosen once per record by comparing a few bytes; which fields belong to a type is
// worked out from the alternatives' sets and parents, which a copybook keeps few.
#include "records/record_types.h"

#include <algorithm>
#include <cctype>

#include "records/field_encode.h"

namespace recpad {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

int32_t findField(const Layout& layout, std::string_view name) {
    const std::string wanted = upper(name);
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        if (!f.renames && f.name == wanted) return int32_t(i);
    }
    return -1;
}

int32_t findAlternative(const Layout& layout, std::string_view name) {
    const std::string wanted = upper(name);
    for (std::size_t i = 0; i < layout.alternatives.size(); ++i)
        if (layout.alternatives[i].name == wanted) return int32_t(i);
    return -1;
}

int32_t firstOfSet(const Layout& layout, int32_t set) {
    for (std::size_t i = 0; i < layout.alternatives.size(); ++i)
        if (layout.alternatives[i].set == set) return int32_t(i);
    return -1;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char u = char(std::toupper(static_cast<unsigned char>(c)));
    return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// The bytes of X'..', or false when the digits are no whole bytes.
bool readHex(std::string_view digits, std::string& bytes) {
    if (digits.empty() || digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexDigit(digits[i]), low = hexDigit(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

bool isHex(std::string_view value) {
    return value.size() >= 3 && (value[0] == 'X' || value[0] == 'x') && value[1] == '\'' &&
           value.back() == '\'';
}

// The value's bytes, the field's length of them; the problem, or empty.
std::string valueBytes(const Field& field, std::string_view value, int codePage,
                       std::string& bytes) {
    Field text("", 1, field.length);
    text.type.usage = Usage::display;
    if (!isHex(value)) {
        const Encoding e = encodeValue(text, value, ValueOptions{codePage, false, false});
        bytes = e.bytes;
        return e.refusal.empty() ? std::string() : quoted(value) + ": " + e.refusal;
    }
    if (!readHex(value.substr(2, value.size() - 3), bytes))
        return quoted(value) + " is no whole bytes of hex digits";
    if (bytes.size() > std::size_t(field.length))
        return quoted(value) + " is longer than the " + std::to_string(field.length) +
               " bytes of " + field.name;
    const std::string blanks = encodeValue(text, "", ValueOptions{codePage, false, false}).bytes;
    bytes += blanks.substr(bytes.size());
    return {};
}

// The group a rule names as a type, added to the types; the problem, or empty.
std::string takeGroup(RecordTypes& types, const Layout& layout, std::string_view name,
                      int32_t& type) {
    const int32_t group = findAlternative(layout, name);
    if (group < 0) return quoted(name) + " is no group of a REDEFINES in the copybook";
    const int32_t set = layout.alternatives[std::size_t(group)].set;
    if (types.set >= 0 && set != types.set)
        return quoted(name) + " does not share its bytes with " +
               layout.alternatives[std::size_t(types.groups[0])].name + " by REDEFINES";
    if (types.set < 0) types = {set, {firstOfSet(layout, set)}, {}};
    const auto at = std::find(types.groups.begin(), types.groups.end(), group);
    type = int32_t(at - types.groups.begin());
    if (at == types.groups.end()) types.groups.push_back(group);
    return {};
}

// Whether alternative `a` is `chosen` or one that `chosen` lies in; `set` tells whether the
// chosen line passes through a's set at all.
bool onChosenLine(const Layout& layout, int32_t chosen, int32_t a, bool& setOnLine) {
    setOnLine = false;
    for (int32_t c = chosen; c >= 0; c = layout.alternatives[std::size_t(c)].parent) {
        if (c == a) return true;
        if (layout.alternatives[std::size_t(c)].set == layout.alternatives[std::size_t(a)].set)
            setOnLine = true;
    }
    return false;
}

}  // namespace

std::string addTypeRule(Layout& layout, std::string_view rule, int codePage) {
    const std::size_t equals = rule.find('='), colon = rule.rfind(':');
    if (equals == rule.npos || colon == rule.npos || colon < equals)
        return quoted(rule) + " is no FIELD=VALUE:GROUP";
    const std::string_view name = rule.substr(0, equals);
    const int32_t field = findField(layout, name);
    if (field < 0) return quoted(name) + " is no elementary item of the copybook";
    TypeRule taken;
    taken.field = field;
    std::string problem =
        valueBytes(layout.fields[std::size_t(field)], rule.substr(equals + 1, colon - equals - 1),
                   codePage, taken.value);
    RecordTypes types = layout.types;
    if (problem.empty()) problem = takeGroup(types, layout, rule.substr(colon + 1), taken.type);
    if (!problem.empty()) return problem;
    types.rules.push_back(taken);
    layout.types = std::move(types);
    return {};
}

int32_t recordType(const Layout& layout, std::string_view record) {
    for (const TypeRule& rule : layout.types.rules) {
        const Field& f = layout.fields[std::size_t(rule.field)];
        if (std::size_t(f.end()) > record.size()) continue;
        if (record.substr(std::size_t(f.start - 1), rule.value.size()) == rule.value)
            return rule.type;
    }
    return 0;
}

bool fieldOfType(const Layout& layout, int32_t type, const Field& field) {
    const RecordTypes& types = layout.types;
    const int32_t chosen = types.set < 0 ? -1 : types.groups[std::size_t(type)];
    for (int32_t a = field.alternative; a >= 0; a = layout.alternatives[std::size_t(a)].parent) {
        bool setOnLine = false;
        if (onChosenLine(layout, chosen, a, setOnLine)) continue;
        if (setOnLine || firstOfSet(layout, layout.alternatives[std::size_t(a)].set) != a)
            return false;
    }
    return true;
}

std::vector<const Field*> recordFields(const Layout& layout, std::string_view record) {
    const int32_t type = recordType(layout, record);
    std::vector<const Field*> fields;
    for (const Field& f : layout.fields)
        if (!f.renames && fieldOfType(layout, type, f)) fields.push_back(&f);
    return fields;
}

const Field* recordFieldAt(const Layout& layout, std::string_view record, int32_t column) {
    const int32_t type = recordType(layout, record);
    for (const Field& f : layout.fields)
        if (!f.renames && column >= f.start && column <= f.end() && fieldOfType(layout, type, f))
            return &f;
    return nullptr;
}

std::string typeName(const Layout& layout, int32_t type) {
    if (layout.types.set < 0) return {};
    return layout.alternatives[std::size_t(layout.types.groups[std::size_t(type)])].name;
}

int32_t findType(const Layout& layout, std::string_view group) {
    const int32_t alternative = findAlternative(layout, group);
    const std::vector<int32_t>& groups = layout.types.groups;
    const auto at = std::find(groups.begin(), groups.end(), alternative);
    return alternative < 0 || at == groups.end() ? -1 : int32_t(at - groups.begin());
}

}  // namespace recpad
