// Sizes, offsets and alignment follow cobc (GnuCOBOL 3): binary items of 1-4 digits take 2
// bytes, 5-9 take 4, 10-18 take 8 and more take 16; SYNCHRONIZED aligns an elementary item on
// a multiple of its size counted from the record's start, and a table whose items hold aligned
// fields is padded to keep every item aligned, the padding going before its last field as
// cobc places it.
#include <algorithm>
#include <cctype>

#include "records/copybook.h"
#include "records/copybook_picture.h"
#include "records/copybook_source.h"

namespace recpad {

namespace {

struct LayoutFault {
    CopybookProblem problem;
};

[[noreturn]] void fail(SourcePosition at, std::string text) {
    throw LayoutFault{{at, std::move(text)}};
}

std::string shownName(const CopybookItem& item) {
    return item.name.empty() ? std::string("FILLER") : item.name;
}

bool isGroup(const CopybookItem& item) {
    return std::any_of(item.children.begin(), item.children.end(),
                       [](const CopybookItem& c) { return c.level != 66; });
}

// Usage and sign clauses of a group hold for the items below it.
void inherit(CopybookItem& item, const CopybookItem& parent) {
    if (!item.usageGiven && parent.usageGiven) {
        item.usage = parent.usage;
        item.usageGiven = true;
    }
    if (!item.signLeading && !item.signSeparate) {
        item.signLeading = parent.signLeading;
        item.signSeparate = parent.signSeparate;
    }
}

bool needsPicture(Usage usage) {
    return usage == Usage::display || usage == Usage::binary || usage == Usage::native ||
           usage == Usage::packed;
}

void typeElementary(CopybookItem& item) {
    FieldType& t = item.type;
    if (!item.picture.empty()) {
        PictureReading p = readPicture(item.picture);
        if (!p.problem.empty()) {
            SourcePosition at = item.pictureAt;
            at.column += int(p.at);
            fail(at, "picture " + item.picture + ": " + p.problem);
        }
        t = p.type;
        item.size = p.size;
    } else if (needsPicture(item.usage)) {
        fail(item.at, "expected a PICTURE for " + shownName(item));
    }
    t.usage = item.usage;
    if (item.usage != Usage::display && t.category != Category::numeric && !item.picture.empty() &&
        needsPicture(item.usage))
        fail(item.pictureAt,
             "expected a numeric picture for " + shownName(item) + ", found " + item.picture);
    if (item.usage == Usage::float4 || item.usage == Usage::float8 || item.usage == Usage::index) {
        t.category = Category::numeric;
        t.isSigned = true;
        t.digits = item.usage == Usage::index ? 9 : 0;  // a four-byte int
    }
    t.signLeading = item.signLeading;
    t.signSeparate = item.signSeparate && t.isSigned;
    t.justified = item.justified;
    t.blankWhenZero = item.blankWhenZero;
}

int32_t binaryBytes(int digits) {
    return digits <= 4 ? 2 : digits <= 9 ? 4 : digits <= 18 ? 8 : 16;
}

int32_t elementarySize(const CopybookItem& item) {
    switch (item.type.usage) {
        case Usage::display:
            return item.size + (item.type.signSeparate ? 1 : 0);
        case Usage::binary:
        case Usage::native:
            return binaryBytes(item.type.digits);
        case Usage::packed:
            return item.type.digits / 2 + 1;
        case Usage::float4:
        case Usage::index:
            return 4;
        case Usage::float8:
        case Usage::pointer:
            return 8;
        case Usage::text:
            break;
    }
    return item.size;
}

int32_t alignment(const CopybookItem& item) {
    switch (item.type.usage) {
        case Usage::binary:
        case Usage::native:
        case Usage::float4:
        case Usage::float8:
            return item.size == 2 || item.size == 4 || item.size == 8 || item.size == 16 ? item.size
                                                                                         : 1;
        case Usage::index:
            return 4;
        case Usage::pointer:
            return 8;
        default:
            return 1;
    }
}

int32_t occurrences(const CopybookItem& item) {
    return item.occursMax > 0 ? item.occursMax : 1;
}

CopybookItem& lastElementary(CopybookItem& item) {
    CopybookItem* last = &item;
    while (isGroup(*last)) {
        auto it = std::find_if(last->children.rbegin(), last->children.rend(),
                               [](const CopybookItem& c) { return c.level != 66; });
        last = &*it;
    }
    return *last;
}

// The item a REDEFINES names: an earlier one beside it, followed back to the item first
// defined there.
CopybookItem& redefined(CopybookItem& parent, std::size_t index) {
    auto& children = parent.children;
    const CopybookItem& item = children[index];
    std::size_t original = index;
    std::string name = item.redefines;
    while (!name.empty()) {
        std::size_t j = original;
        while (j > 0 && children[j - 1].name != name) --j;
        if (j == 0 || children[j - 1].level != item.level)
            fail(item.at, "the item " + item.redefines + " that " + shownName(item) +
                              " redefines is not an earlier item of its level");
        original = j - 1;
        name = children[original].redefines;
    }
    return children[original];
}

void computeSize(CopybookItem& item, int32_t& occurAlign);

void placeChild(CopybookItem& group, std::size_t index, int32_t& sizeSoFar, int32_t& occurAlign) {
    CopybookItem& c = group.children[index];
    inherit(c, group);
    if (!c.redefines.empty()) {
        const CopybookItem& original = redefined(group, index);
        c.offset = original.offset;
        computeSize(c, occurAlign);
        if (c.size * occurrences(c) > original.size * occurrences(original))
            fail(c.at, shownName(c) + " is larger than " + original.name + ", which it redefines");
        return;
    }
    c.offset = group.offset + sizeSoFar;
    computeSize(c, occurAlign);
    sizeSoFar += c.size * occurrences(c);
    if (!c.synchronized || isGroup(c)) return;
    const int32_t align = alignment(c);
    if (c.offset % align != 0) {
        const int32_t pad = align - c.offset % align;
        c.offset += pad;
        sizeSoFar += pad;
    }
    occurAlign = std::max(occurAlign, align);
}

void computeSize(CopybookItem& item, int32_t& occurAlign) {
    if (!isGroup(item)) {
        typeElementary(item);
        item.size = elementarySize(item);
        return;
    }
    if (!item.picture.empty())
        fail(item.pictureAt, "a group item (" + shownName(item) + ") has no PICTURE");
    int32_t sizeSoFar = 0;
    occurAlign = 1;
    for (std::size_t i = 0; i < item.children.size(); ++i)
        if (item.children[i].level != 66) placeChild(item, i, sizeSoFar, occurAlign);
    if (item.occursMax > 1 && sizeSoFar % occurAlign != 0) {
        const int32_t pad = occurAlign - sizeSoFar % occurAlign;
        sizeSoFar += pad;
        lastElementary(item).offset += pad;
    }
    item.size = sizeSoFar;
}

// Builds the fields of one record.
struct Flattener {
    Layout& layout;
    struct Odo {
        std::string count;
        SourcePosition at;
        int32_t occurrence = 0;
    };
    std::vector<std::pair<std::size_t, Odo>> odos;  // fields in a table of variable length
    std::vector<std::pair<const CopybookItem*, int32_t>> conditionsOf;  // each item's 88s once

    void alternatives(CopybookItem& group, int32_t parent);
    void walk(const CopybookItem& item, int32_t shift, const std::string& subscripts,
              int32_t alternative, const Odo& odo);
    void addField(const CopybookItem& item, int32_t shift, const std::string& subscripts,
                  int32_t alternative, const Odo& odo);
};

int32_t newAlternative(Layout& layout, const CopybookItem& item, int32_t set, int32_t parent) {
    layout.alternatives.push_back(
        {shownName(item), item.offset + 1, item.size * occurrences(item), set, parent});
    return int32_t(layout.alternatives.size() - 1);
}

void Flattener::alternatives(CopybookItem& group, int32_t parent) {
    int32_t sets = 0;
    for (const Alternative& a : layout.alternatives) sets = std::max(sets, a.set + 1);
    for (std::size_t i = 0; i < group.children.size(); ++i) {
        CopybookItem& c = group.children[i];
        if (c.level == 66) continue;
        if (!c.redefines.empty()) {
            CopybookItem& original = redefined(group, i);
            if (original.alternative < 0)
                original.alternative = newAlternative(layout, original, sets++, parent);
            c.alternative = newAlternative(
                layout, c, layout.alternatives[std::size_t(original.alternative)].set, parent);
        }
    }
    for (CopybookItem& c : group.children)
        if (c.level != 66) alternatives(c, c.alternative >= 0 ? c.alternative : parent);
}

void Flattener::addField(const CopybookItem& item, int32_t shift, const std::string& subscripts,
                         int32_t alternative, const Odo& odo) {
    Field f;
    f.name = shownName(item) + subscripts;
    f.start = item.offset + shift + 1;
    f.length = item.size;
    f.type = item.type;
    f.level = uint8_t(item.level);
    f.filler = item.name.empty();
    f.alternative = alternative;
    f.occurrence = odo.occurrence;
    if (!item.conditions.empty()) {
        auto it = std::find_if(conditionsOf.begin(), conditionsOf.end(),
                               [&](const auto& c) { return c.first == &item; });
        if (it == conditionsOf.end()) {
            conditionsOf.emplace_back(&item, int32_t(layout.conditions.size()));
            layout.conditions.insert(layout.conditions.end(), item.conditions.begin(),
                                     item.conditions.end());
            it = conditionsOf.end() - 1;
        }
        f.firstCondition = it->second;
        f.conditionCount = int32_t(item.conditions.size());
    }
    if (!odo.count.empty()) odos.emplace_back(layout.fields.size(), odo);
    layout.fields.push_back(std::move(f));
}

std::string withSubscript(const std::string& subscripts, int32_t k) {
    if (subscripts.empty()) return "(" + std::to_string(k) + ")";
    return subscripts.substr(0, subscripts.size() - 1) + "," + std::to_string(k) + ")";
}

void Flattener::walk(const CopybookItem& item, int32_t shift, const std::string& subscripts,
                     int32_t alternative, const Odo& odo) {
    if (item.alternative >= 0) alternative = item.alternative;
    for (int32_t k = 0; k < occurrences(item); ++k) {
        const std::string subs = item.occursMax > 0 ? withSubscript(subscripts, k + 1) : subscripts;
        Odo inner = odo;
        if (!item.dependingOn.empty()) inner = {item.dependingOn, item.at, k + 1};
        const int32_t at = shift + k * item.size;
        if (!isGroup(item)) {
            addField(item, at, subs, alternative, inner);
            continue;
        }
        for (const CopybookItem& c : item.children)
            if (c.level != 66) walk(c, at, subs, alternative, inner);
    }
}

const CopybookItem* findItem(const CopybookItem& item, const std::string& name) {
    if (item.name == name && item.level != 66) return &item;
    for (const CopybookItem& c : item.children)
        if (const CopybookItem* found = findItem(c, name)) return found;
    return nullptr;
}

void addRenames(const CopybookItem& record, const CopybookItem& r, Layout& layout) {
    const CopybookItem* from = findItem(record, r.renames);
    const CopybookItem* thru = r.renamesThru.empty() ? from : findItem(record, r.renamesThru);
    if (!from || !thru) fail(r.at, "RENAMES names an item that is not in " + shownName(record));
    if (thru->offset + thru->size <= from->offset)
        fail(r.at, "RENAMES THRU names an item before " + from->name);
    Field f;
    f.name = r.name;
    f.start = from->offset + 1;
    f.length = std::max(from->size, thru->offset + thru->size - from->offset);
    f.level = 66;
    f.renames = true;
    if (from == thru && !isGroup(*from)) f.type = from->type;
    f.type.usage = from == thru && !isGroup(*from) ? from->type.usage : Usage::display;
    layout.fields.push_back(std::move(f));
}

// The count of a table of variable length is a field of the record, found by its name.
void resolveCounts(Flattener& flat) {
    for (auto& [index, odo] : flat.odos) {
        const auto& fields = flat.layout.fields;
        const std::string& count = odo.count;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
            return f.name == count && f.type.category == Category::numeric;
        });
        if (it == fields.end())
            fail(odo.at, "the count " + odo.count +
                             " of OCCURS DEPENDING ON is no numeric item of the record");
        flat.layout.fields[index].dependsOn = int32_t(it - fields.begin());
    }
}

CopybookRecord buildRecord(CopybookItem& record) {
    int32_t occurAlign = 1;
    record.offset = 0;
    computeSize(record, occurAlign);
    CopybookRecord out{record.name, record.at, {}};
    out.layout.copybook = true;
    out.layout.recordName = record.name;
    out.layout.recordLength = record.size;
    Flattener flat{out.layout, {}, {}};
    flat.alternatives(record, -1);
    flat.walk(record, 0, "", -1, {});
    resolveCounts(flat);
    for (const CopybookItem& c : record.children)
        if (c.level == 66) addRenames(record, c, out.layout);
    return out;
}

}  // namespace

CopybookReading readCopybook(std::string_view text) {
    const CopybookSource source = readCopybookSource(text);
    CopybookTree tree = parseCopybook(source);
    if (!tree.problem.text.empty()) return {{}, tree.problem};
    CopybookReading reading;
    try {
        for (CopybookItem& record : tree.records) reading.records.push_back(buildRecord(record));
    } catch (const LayoutFault& fault) {
        return {{}, fault.problem};
    }
    return reading;
}

}  // namespace recpad
