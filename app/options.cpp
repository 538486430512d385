// The command line. Options may stand anywhere before "--"; short flags may be grouped (-Rf)
// and a short option's value may follow it directly (-tOUT.DAT); long ones take theirs as
// --name VALUE or --name=VALUE.
#include "app/options.h"

#include <array>
#include <cstdio>

#include "records/record_length.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

// The option table: one row per option, in the order --help lists them.
const auto options = std::to_array<OptionEntry>({
    {'R', "read-only", nullptr, "open FILE for reading only: no record can be changed",
     &Options::readOnly, nullptr},
    {'t', "transfer", "TARGET", "copy FILE to TARGET without its deleted records", nullptr,
     &Options::target},
    {'f', "force", nullptr, "with -t: replace a TARGET that is not empty", &Options::force,
     nullptr},
    {'\0', "guess", nullptr, "list the likeliest record lengths of FILE and exit", &Options::guess,
     nullptr},
    {'h', "help", nullptr, "show this help and exit", &Options::help, nullptr},
    {'\0', "version", nullptr, "show the version and exit", &Options::version, nullptr},
    {'\0', "list-keys", nullptr, "list the editor's keys and what each does, and exit",
     &Options::listKeys, nullptr},
    {'c', "codepage", "CP", "show and type the records in code page CP (437)", nullptr,
     &Options::codePage},
    {'l', "layout", "LAYOUT", "name the fields of a record from a CSV or copybook", nullptr,
     &Options::layout},
    {'\0', "csv", nullptr, "write FILE's records of LENGTH bytes as CSV and exit", &Options::csv,
     nullptr},
    {'\0', "json", nullptr, "write FILE's records as JSON Lines and exit", &Options::json, nullptr},
    {'\0', "records", "FROM-TO", "with --csv or --json: only records FROM to TO", nullptr,
     &Options::records},
    {'\0', "record", "NAME", "the copybook's 01 level NAME describes the records", nullptr,
     &Options::record},
    {'\0', "binary-order", "ORDER", "copybook binary numbers: big (default) or little", nullptr,
     &Options::binaryOrder},
    {'\0', "float", "FORMAT", "copybook COMP-1 and COMP-2: ibm (default) or ieee", nullptr,
     &Options::floatFormat},
    {'\0', "type", "FIELD=VALUE:GROUP", "records whose FIELD holds VALUE are of GROUP", nullptr,
     nullptr, &Options::types},
    {'\0', "csv-type", "GROUP", "with --csv and --type: only the records of type GROUP", nullptr,
     &Options::csvType},
    {'\0', "check", nullptr, "count FILE's invalid copybook values and exit", &Options::check,
     nullptr},
    // --change and what goes with it
    {'\0', "change", "FIND=REPLACEMENT", "change every FIND in FILE's records and exit", nullptr,
     &Options::change},
    {'\0', "columns", "n-m|FIELD", "with --change: only hits in these columns or field", nullptr,
     &Options::columns},
    {'\0', "hex", nullptr, "with --change: FIND and REPLACEMENT are hex digits", &Options::hex,
     nullptr},
    {'\0', "any-case", nullptr, "with --change: letters match in either case", &Options::anyCase,
     nullptr},
    {'\0', "dry-run", nullptr, "with --change: count the changes, write nothing", &Options::dryRun,
     nullptr},
});

std::string quoted(std::string_view text) {
    return "'" + shownArgument(text) + "'";
}

// Long-only options carry '\0' as their short name, and the first test keeps those rows from
// matching.
const OptionEntry* findShort(char name) {
    for (const OptionEntry& entry : options)
        if (entry.shortName != '\0' && entry.shortName == name) return &entry;
    return nullptr;
}

const OptionEntry* findLong(std::string_view name) {
    for (const OptionEntry& entry : options)
        if (name == entry.longName) return &entry;
    return nullptr;
}

std::string optionName(const OptionEntry& entry) {
    return entry.shortName != '\0' ? std::string{'-', entry.shortName}
                                   : std::string("--") + entry.longName;
}

bool isRecordLength(std::string_view text) {
    if (text == "C" || text == "c") return true;
    if (text.empty() || text.size() > 4) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= maxEditRecordLength;
}

// Reads the command line word by word; `problem` is set at the first fault.
struct Reader {
    std::span<const char* const> words;
    std::size_t next = 0;
    ParsedCommandLine result;
    int positionals = 0;
    std::array<bool, options.size()> given{};

    bool failed() const { return !result.problem.empty(); }
    // Keeps the first problem, so a later one cannot replace it. An empty problem text means
    // success throughout, so a failure needs a text that is not empty.
    void fail(std::string problem) {
        if (!failed()) result.problem = std::move(problem);
    }

    void apply(const OptionEntry& entry, std::string_view value);
    void longOption(std::string_view word);
    void shortOptions(std::string_view word);
    void positional(std::string_view word);
    void run();
};

// An option given twice is a fault: the last one winning would hide a slip in a script. Only a
// row that says it is repeated (--type) takes each of its values.
void Reader::apply(const OptionEntry& entry, std::string_view value) {
    Options& o = result.options;
    if (entry.repeated) {
        (o.*entry.repeated).emplace_back(value);
        return;
    }
    bool& seen = given[std::size_t(&entry - options.data())];
    if (seen) return fail("option " + optionName(entry) + " is given twice");
    seen = true;
    if (entry.flag) o.*entry.flag = true;
    if (entry.value) o.*entry.value = std::string(value);
}

void Reader::longOption(std::string_view word) {
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(2, equals == word.npos ? word.npos : equals - 2);
    const OptionEntry* entry = findLong(name);
    if (!entry) return fail("unknown option " + quoted(word.substr(0, equals)));
    const std::string shown = "--" + std::string(name);
    if (!entry->valueName) {
        if (equals != word.npos) return fail("option " + shown + " takes no value");
        return apply(*entry, {});
    }
    if (equals != word.npos) return apply(*entry, word.substr(equals + 1));
    if (next == words.size())
        return fail("option " + shown + " needs a value, " + entry->valueName);
    apply(*entry, words[next++]);
}

void Reader::shortOptions(std::string_view word) {
    for (std::size_t i = 1; i < word.size() && !failed(); ++i) {
        const OptionEntry* entry = findShort(word[i]);
        if (!entry) return fail("unknown option " + quoted(std::string{'-', word[i]}));
        if (!entry->valueName) {
            apply(*entry, {});
            continue;
        }
        if (i + 1 < word.size()) return apply(*entry, word.substr(i + 1));
        if (next == words.size())
            return fail("option " + optionName(*entry) + " needs a value, " + entry->valueName);
        return apply(*entry, words[next++]);
    }
}

// The order alone decides the meaning: FILE first, then LENGTH. A LENGTH therefore implies a FILE,
// which the later checks rely on. The text is only stored here and judged in checkCombination.
void Reader::positional(std::string_view word) {
    Options& o = result.options;
    ++positionals;
    if (positionals == 1) {
        o.fileName = std::string(word);
    } else if (positionals == 2) {
        o.recordLength = std::string(word);
    } else {
        fail("too many arguments, from " + quoted(word) + " on");
    }
}

void Reader::run() {
    bool optionsEnd = false;
    while (next < words.size() && !failed()) {
        const std::string_view word = words[next++];
        // An empty word or a lone "-" is too short to be an option and counts as an argument.
        // After "--" every word does, which allows a FILE whose name starts with a dash.
        if (optionsEnd || word.size() < 2 || word[0] != '-') {
            positional(word);
        } else if (word == "--") {
            optionsEnd = true;
        } else if (word[1] == '-') {
            longOption(word);
        } else {
            shortOptions(word);
        }
    }
}

bool givenLength(const Options& o) {
    return o.recordLength && *o.recordLength != "C" && *o.recordLength != "c";
}

// --change and the options that go with it only.
std::string checkChange(const Options& o) {
    if (!o.change) {
        if (o.columns || o.hex || o.anyCase || o.dryRun)
            return "--columns, --hex, --any-case and --dry-run go with --change";
        return {};
    }
    if (o.target || o.guess || o.csv) return "--change goes without --transfer, --guess and --csv";
    if (o.json) return "--change and --json go each on its own";
    if (!o.types.empty()) return "--type does not go with --change";
    if (o.readOnly && !o.dryRun) return "--change writes FILE, which --read-only forbids";
    if (!givenLength(o)) return "--change needs FILE and its record LENGTH";
    return {};
}

// The options of the export and of copybooks.
std::string checkExport(const Options& o) {
    const char* name = o.json ? "--json" : "--csv";
    if (o.csv && o.json) return "--csv and --json go each on its own";
    if ((o.csv || o.json) && o.guess) return std::string(name) + " and --guess go each on its own";
    if ((o.csv || o.json) && o.target)
        return std::string(name) + " and --transfer cannot go together";
    if ((o.csv || o.json) && !givenLength(o))
        return std::string(name) + " needs FILE and its record LENGTH";
    if (o.records && !o.csv && !o.json) return "--records goes with --csv or --json";
    if (o.records && !readRecordRange(*o.records))
        return "--records " + quoted(*o.records) + " is no range FROM-TO of record numbers";
    if (o.binaryOrder && *o.binaryOrder != "big" && *o.binaryOrder != "little")
        return "--binary-order " + quoted(*o.binaryOrder) + " is neither big nor little";
    if (o.floatFormat && *o.floatFormat != "ibm" && *o.floatFormat != "ieee")
        return "--float " + quoted(*o.floatFormat) + " is neither ibm nor ieee";
    if ((o.record || o.binaryOrder || o.floatFormat) && !o.layout)
        return "--record, --binary-order and --float go with a copybook given by --layout";
    if (!o.types.empty() && !o.layout) return "--type goes with a copybook given by --layout";
    if (o.csvType && (!o.csv || o.types.empty())) return "--csv-type goes with --csv and --type";
    return {};
}

// --check: a batch command of its own, over a copybook.
std::string checkCheck(const Options& o) {
    if (!o.check) return {};
    if (o.csv || o.json || o.change || o.target || o.guess || o.records)
        return "--check goes without --csv, --json, --change, --transfer, --guess and --records";
    if (!o.layout) return "--check needs a copybook given by --layout";
    if (!givenLength(o)) return "--check needs FILE and its record LENGTH";
    return {};
}

// What the options and arguments say together; --help, --version and --list-keys stand on
// their own.
std::string checkCombination(const Options& o) {
    if (o.help || o.version || o.listKeys) return {};
    if (o.fileName && o.fileName->empty()) return "the FILE argument is empty";
    if (o.recordLength && !isRecordLength(*o.recordLength))
        return "LENGTH " + quoted(*o.recordLength) + " is not a whole number from 1 to 2048, or C";
    if (o.codePage && findCodePage(*o.codePage) < 0)
        return "code page " + quoted(*o.codePage) + " is none of " + std::string(codePageNames());
    if (std::string change = checkChange(o); !change.empty()) return change;
    if (o.force && !o.target) return "--force goes with --transfer";
    if (o.guess) {
        if (o.target) return "--guess and --transfer go each on its own";
        if (!o.fileName) return "--guess needs FILE";
        if (o.recordLength) return "--guess takes FILE only, no LENGTH";
    }
    if (std::string p = checkCheck(o); !p.empty()) return p;
    if (std::string p = checkExport(o); !p.empty()) return p;
    if (!o.target) return {};
    if (o.target->empty()) return "the TARGET of --transfer is empty";
    if (o.codePage || o.layout) return "--codepage and --layout do not go with --transfer";
    if (!o.recordLength) return "--transfer needs FILE and LENGTH";
    if (*o.recordLength == "C" || *o.recordLength == "c")
        return "--transfer needs a record length, not C";
    return {};
}

}  // namespace

// Printable ASCII stays as it is and any other byte becomes \x with two hex digits, so control
// characters in an argument cannot act on the terminal. A newline becomes \x0A, and a two-byte
// UTF-8 letter becomes two such groups.
std::string shownArgument(std::string_view text) {
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char hex[8];
            // The unsigned byte matters here: a negative char would be widened and print as eight
            // digits. Four characters and the terminator fit the buffer.
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(byte));
            out += hex;
        }
    }
    return out;
}

std::optional<RecordRange> readRecordRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    auto number = [](std::string_view digits, int64_t& value) {
        if (digits.empty() || digits.size() > 12) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return value >= 1;
    };
    RecordRange range;
    if (dash == std::string_view::npos) {
        if (!number(text, range.first)) return std::nullopt;
        range.last = range.first;
        return range;
    }
    const std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
    if (from.empty() && to.empty()) return std::nullopt;
    if (!from.empty() && !number(from, range.first)) return std::nullopt;
    if (!to.empty() && (!number(to, range.last) || range.last < range.first)) return std::nullopt;
    return range;
}

std::string shownControls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const bool c1 = byte == 0xC2 && i + 1 < utf8.size() &&
                        static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if ((byte >= 0x20 && byte != 0x7F && !c1) || byte == '\n') {
            out += utf8[i];
            continue;
        }
        const unsigned code = c1 ? static_cast<unsigned char>(utf8[++i]) : byte;
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", code);
        out += hex;
    }
    return out;
}

// The span points at the static table, so it stays valid for the life of the program.
std::span<const OptionEntry> optionTable() {
    return options;
}

int codePageIndex(const Options& o) {
    return o.codePage ? findCodePage(*o.codePage) : 0;
}

// The caller must look at `problem` before using the options, which may be only partly filled when
// it is set.
ParsedCommandLine parseCommandLine(std::span<const char* const> arguments) {
    Reader reader{arguments, 0, {}, 0};
    reader.run();
    if (!reader.failed()) reader.result.problem = checkCombination(reader.result.options);
    return reader.result;
}

std::string usageError(std::string_view problem) {
    return "recpad: " + std::string(problem) + "; try 'recpad --help'";
}

std::string helpText() {
    std::string text =
        "Usage: recpad [OPTIONS] [FILE [LENGTH]]\n"
        "       recpad --csv|--json [-c CP] [-l LAYOUT] [--records FROM-TO] FILE LENGTH\n"
        "       recpad --check -l COPYBOOK [--type FIELD=VALUE:GROUP]... FILE LENGTH\n"
        "       recpad --change FIND=REPLACEMENT [--columns n-m|FIELD] [--hex]\n"
        "              [--any-case] [--dry-run] [-c CP] [-l LAYOUT] FILE LENGTH\n"
        "Edit FILE, a data file of fixed-length records of LENGTH bytes (1-2048, or C to\n"
        "list the lengths that fit). What is not given is asked for when recpad starts.\n"
        "\nOptions:\n";
    for (const OptionEntry& entry : options) {
        std::string names = entry.shortName != '\0' ? std::string{'-', entry.shortName} + ", "
                                                    : std::string("    ");
        names += std::string("--") + entry.longName;
        if (entry.valueName) names += std::string(" ") + entry.valueName;
        char line[160];
        std::snprintf(line, sizeof line, "  %-24s %s\n", names.c_str(), entry.help);
        text += line;
    }
    text += "\nThe manual page, recpad(1), tells the keys, the exit statuses and examples.\n";
    return text;
}

std::string versionText() {
    return std::string("recpad ") + RECPAD_VERSION + "\n";
}

}  // namespace recpad
