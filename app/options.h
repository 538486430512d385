// The command line: a table of options, read into Options before the terminal is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace recpad {

struct Options {
    bool help = false;                        // -h, --help: usage on standard output
    bool version = false;                     // --version
    bool listKeys = false;                    // --list-keys: the command table as text
    bool readOnly = false;                    // -R: the data file is never opened for writing
    std::optional<std::string> target;        // -t: the batch transfer's target
    bool force = false;                       // -f: a target that is not empty is emptied
    bool guess = false;                       // --guess: the likeliest lengths of FILE
    std::optional<std::string> fileName;      // FILE, bytes as the shell passed them
    std::optional<std::string> recordLength;  // LENGTH: 1-2048, or C
    std::optional<std::string> codePage;      // -c, --codepage: a name of code_pages.h
    std::optional<std::string> layout;        // -l, --layout: the layout file's name
    bool csv = false;                         // --csv: FILE's records as CSV on standard output
    bool json = false;                        // --json: as JSON Lines
    std::optional<std::string> records;       // --records FROM-TO: a slice of them
    std::optional<std::string> record;        // --record: the copybook's 01 level to use
    std::optional<std::string> binaryOrder;   // --binary-order: big or little
    std::optional<std::string> floatFormat;   // --float: ibm or ieee
    std::vector<std::string> types;           // --type FIELD=VALUE:GROUP, each one given
    std::optional<std::string> csvType;       // --csv-type: the type --csv writes
    bool check = false;                       // --check: FILE's invalid values, and exit
    // --change and what goes with it
    std::optional<std::string> change;   // FIND=REPLACEMENT
    std::optional<std::string> columns;  // --columns: n-m, n- or a field of the layout
    bool hex = false;                    // --hex: FIND and REPLACEMENT are hex digits
    bool anyCase = false;                // --any-case: letters match in either case
    bool dryRun = false;                 // --dry-run: count only, write nothing
};

// The records of --records FROM-TO, counted from 1; `last` 0 runs to the file's end.
struct RecordRange {
    int64_t first = 1;
    int64_t last = 0;
};
// The range the text gives ("FROM-TO", "FROM-", "-TO" or "N"), or none when it is no range.
std::optional<RecordRange> readRecordRange(std::string_view text);

// One row of the option table. Every row is listed by --help, and the manual and the README
// name the same options (tests/docs/keys_documented.py holds them to that).
struct OptionEntry {
    char shortName;                              // '\0': long form only
    const char* longName;                        // without the leading "--"
    const char* valueName;                       // the value it takes, or nullptr for a flag
    const char* help;                            // one line for --help and the README
    bool Options::*flag;                         // set by a flag
    std::optional<std::string> Options::*value;  // or: takes the value
    // Or: takes a value each time it is given, the one kind of option that may be given more
    // than once (--type); every other option given twice is a usage error.
    std::vector<std::string> Options::*repeated = nullptr;
};

std::span<const OptionEntry> optionTable();

// The code page that -c names (an index of text/code_pages.h), or 0, code page 437, without it.
int codePageIndex(const Options& options);

// The options, or the problem to report; the problem names what is wrong, without the
// program's name or the pointer to --help.
struct ParsedCommandLine {
    Options options;
    std::string problem;  // empty: the command line is fine
};
ParsedCommandLine parseCommandLine(std::span<const char* const> arguments);

// Bytes of the command line as a message shows them: printable ASCII as it is, every other
// byte as \xNN, so that no argument can send a control sequence to the user's terminal.
std::string shownArgument(std::string_view text);

// UTF-8 output for a terminal: every control character (C0 but the line feed, DEL, C1) as
// \xNN of its code, every other character as it is, so that no byte of a file can send the
// terminal a control sequence. Output to a file or a pipe is left as it is.
std::string shownControls(std::string_view utf8);

// "recpad: PROBLEM; try 'recpad --help'": no byte of the command line reaches the terminal as
// a control.
std::string usageError(std::string_view problem);
std::string helpText();
std::string versionText();

// Exit statuses of the command line itself, and of work done without the editor that was
// refused or whose output could not be written.
inline constexpr int usageStatus = 2;
inline constexpr int refusedStatus = 1;

}  // namespace recpad
