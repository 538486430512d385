// The value of one field for a person: what the status area and the record view show, with the
// 88 levels that hold and the items of a table that its count leaves unused.
#include <algorithm>
#include <array>
#include <cstring>

#include "records/field_values.h"
#include "records/record_types.h"
#include "records/value_page.h"

namespace recpad {

namespace {

// A decimal text as sign, whole digits without leading zeros and fraction without trailing
// ones, so that two texts compare by their values.
struct Decimal {
    bool negative = false;
    std::string whole, fraction;
};

Decimal readDecimal(std::string_view text) {
    Decimal d;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        d.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    d.whole = std::string(text.substr(0, point));
    if (point != std::string_view::npos) d.fraction = std::string(text.substr(point + 1));
    d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
    while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
    if (d.whole.empty() && d.fraction.empty()) d.negative = false;
    return d;
}

int compareMagnitude(const Decimal& a, const Decimal& b) {
    if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
    if (int c = a.whole.compare(b.whole); c != 0) return c < 0 ? -1 : 1;
    const int c = a.fraction.compare(b.fraction);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compareDecimal(std::string_view a, std::string_view b) {
    const Decimal x = readDecimal(a), y = readDecimal(b);
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    const int c = compareMagnitude(x, y);
    return x.negative ? -c : c;
}

std::string trimmedRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool holdsNumber(const ConditionValue& v, const std::string& value) {
    using Kind = ConditionValue::Kind;
    if (v.kind == Kind::zeros) return compareDecimal(value, "0") == 0;
    if (v.kind != Kind::number) return false;
    if (!v.range) return compareDecimal(value, v.low) == 0;
    return compareDecimal(value, v.low) >= 0 && compareDecimal(value, v.high) <= 0;
}

bool allBytes(std::string_view bytes, unsigned char b) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [b](char c) { return static_cast<unsigned char>(c) == b; });
}

bool holdsText(const ConditionValue& v, const std::string& value, std::string_view bytes,
               const ValuePage& page) {
    using Kind = ConditionValue::Kind;
    switch (v.kind) {
        case Kind::spaces:
            return allBytes(bytes, page.space);
        case Kind::zeros:
            return allBytes(bytes, page.zero);
        case Kind::highValues:
            return allBytes(bytes, 0xFF);
        case Kind::lowValues:
            return allBytes(bytes, 0x00);
        case Kind::quotes:
            return value.find_first_not_of('"') == std::string::npos && !value.empty();
        case Kind::number:
        case Kind::text:
            break;
    }
    if (!v.range) return value == trimmedRight(v.low);
    return value >= trimmedRight(v.low) && value <= trimmedRight(v.high);
}

int64_t wholePart(std::string_view value) {
    if (!value.empty() && value[0] == '-') return 0;
    int64_t n = 0;
    for (char c : value) {
        if (c == '.') break;
        n = std::min<int64_t>(n * 10 + (c - '0'), int64_t(1) << 40);
    }
    return n;
}

}  // namespace

bool inFirstAlternatives(const Layout& layout, int32_t alternative) {
    while (alternative >= 0) {
        const auto& all = layout.alternatives;
        const Alternative& a = all[std::size_t(alternative)];
        const auto first = std::find_if(all.begin(), all.end(),
                                        [&](const Alternative& b) { return b.set == a.set; });
        if (first - all.begin() != alternative) return false;
        alternative = a.parent;
    }
    return true;
}

bool fieldUnused(const Layout& layout, const Field& field, std::string_view record,
                 const ValueOptions& options) {
    if (field.dependsOn < 0) return false;
    const Field& counter = layout.fields[std::size_t(field.dependsOn)];
    if (std::size_t(counter.end()) > record.size()) return false;
    // A count is a number of a few digits: read into room of its own, so that a check of a
    // whole file makes no allocation per record.
    std::array<char, 512> room;
    if (maxValueBytes(counter) > room.size()) return false;
    ValueFault fault;
    const char* end = writeValue(room.data(), counter, record, options, fault);
    return end && field.occurrence >
                      wholePart(std::string_view(room.data(), std::size_t(end - room.data())));
}

std::vector<const Condition*> conditionsHolding(const Layout& layout, const Field& field,
                                                std::string_view record,
                                                const ValueOptions& options) {
    std::vector<const Condition*> holding;
    if (field.conditionCount == 0) return holding;
    std::string value;
    if (appendValue(value, field, record, options).faulty()) return holding;
    const std::string_view bytes =
        record.substr(std::size_t(field.start - 1), std::size_t(field.length));
    const ValuePage& page = valuePage(options.codePage);
    for (int32_t i = 0; i < field.conditionCount; ++i) {
        const Condition& c = layout.conditions[std::size_t(field.firstCondition) + std::size_t(i)];
        const bool holds =
            std::any_of(c.values.begin(), c.values.end(), [&](const ConditionValue& v) {
                return field.type.isNumber() ? holdsNumber(v, value)
                                             : holdsText(v, value, bytes, page);
            });
        if (holds) holding.push_back(&c);
    }
    return holding;
}

std::string displayValue(const Layout& layout, const Field& field, std::string_view record,
                         const ValueOptions& options) {
    std::string text;
    displayValue(text, layout, field, record, options);
    return text;
}

void displayValue(std::string& out, const Layout& layout, const Field& field,
                  std::string_view record, const ValueOptions& options) {
    out.clear();
    if (fieldUnused(layout, field, record, options)) {
        out = "unused";
        return;
    }
    const ValueFault fault = appendValue(out, field, record, options);
    if (fault.faulty()) {
        out = "INVALID: " + faultText(fault);
        return;
    }
    for (const Condition* c : conditionsHolding(layout, field, record, options))
        out += " " + c->name;
}

FieldValueAt fieldValueAt(const Layout& layout, std::string_view record, int32_t column,
                          const ValueOptions& options) {
    const Field* found = recordFieldAt(layout, record, column);
    for (std::size_t i = 0; i < layout.fields.size() && !found; ++i) {
        const Field& f = layout.fields[i];
        if (!f.renames && column >= f.start && column <= f.end()) found = &f;
    }
    if (!found || std::size_t(found->end()) > record.size()) return {found, {}};
    return {found, displayValue(layout, *found, record, options)};
}

}  // namespace recpad
