// parseCommandLine from a table of command lines: what each sets, or the problem it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace recpad {
namespace {

// The options a command line set, in the option table's order, then FILE and LENGTH.
std::string described(const Options& o) {
    std::string text;
    auto add = [&](bool set, const std::string& what) {
        if (set) text += (text.empty() ? "" : " ") + what;
    };
    add(o.readOnly, "R");
    add(o.target.has_value(), "t=" + o.target.value_or(""));
    add(o.force, "f");
    add(o.guess, "guess");
    add(o.help, "help");
    add(o.version, "version");
    add(o.listKeys, "list-keys");
    add(o.codePage.has_value(), "c=" + o.codePage.value_or(""));
    add(o.layout.has_value(), "l=" + o.layout.value_or(""));
    add(o.csv, "csv");
    for (const std::string& t : o.types) add(true, "type=" + t);
    add(o.csvType.has_value(), "csv-type=" + o.csvType.value_or(""));
    add(o.check, "check");
    add(o.fileName.has_value(), "FILE=" + o.fileName.value_or(""));
    add(o.recordLength.has_value(), "LENGTH=" + o.recordLength.value_or(""));
    return text;
}

std::string parsed(const std::vector<const char*>& words) {
    const ParsedCommandLine line = parseCommandLine(words);
    return line.problem.empty() ? described(line.options) : "problem: " + line.problem;
}

TEST(ParseCommandLine, EachLineSetsWhatItSaysOrNamesItsProblem) {
    struct Case {
        std::vector<const char*> words;
        const char* result;
    };
    const Case cases[] = {
        {{}, ""},
        {{"DATA.DAT"}, "FILE=DATA.DAT"},
        {{"DATA.DAT", "64"}, "FILE=DATA.DAT LENGTH=64"},
        {{"DATA.DAT", "c"}, "FILE=DATA.DAT LENGTH=c"},
        {{"-R", "DATA.DAT"}, "R FILE=DATA.DAT"},
        {{"DATA.DAT", "--read-only"}, "R FILE=DATA.DAT"},
        {{"-t", "OUT.DAT", "DATA.DAT", "10"}, "t=OUT.DAT FILE=DATA.DAT LENGTH=10"},
        {{"-tOUT.DAT", "-f", "DATA.DAT", "10"}, "t=OUT.DAT f FILE=DATA.DAT LENGTH=10"},
        {{"--transfer=OUT.DAT", "--force", "DATA.DAT", "10"},
         "t=OUT.DAT f FILE=DATA.DAT LENGTH=10"},
        {{"-ft", "OUT.DAT", "DATA.DAT", "10"}, "t=OUT.DAT f FILE=DATA.DAT LENGTH=10"},
        {{"--guess", "DATA.DAT"}, "guess FILE=DATA.DAT"},
        {{"-h"}, "help"},
        {{"--help", "x", "y", "z"}, "problem: too many arguments, from 'z' on"},
        {{"--version"}, "version"},
        {{"--list-keys"}, "list-keys"},
        {{"-c", "037", "DATA.DAT"}, "c=037 FILE=DATA.DAT"},
        {{"--codepage=8859-1", "-l", "L.CSV", "DATA.DAT", "80"},
         "c=8859-1 l=L.CSV FILE=DATA.DAT LENGTH=80"},
        {{"--csv", "-c", "1140", "DATA.DAT", "6"}, "c=1140 csv FILE=DATA.DAT LENGTH=6"},
        {{"--", "-R", "10"}, "FILE=-R LENGTH=10"},
        {{"-", "10"}, "FILE=- LENGTH=10"},
        {{"-x"}, "problem: unknown option '-x'"},
        {{"--guess=yes", "DATA.DAT"}, "problem: option --guess takes no value"},
        {{"-c"}, "problem: option -c needs a value, CP"},
        {{"-c", "999", "DATA.DAT"},
         "problem: code page '999' is none of 437 037 273 277 278 280 284 285 297 500 871 1047 "
         "1140 850 1252 8859-1"},
        {{"DATA.DAT", "2049"}, "problem: LENGTH '2049' is not a whole number from 1 to 2048, or C"},
        {{"-f", "DATA.DAT", "10"}, "problem: --force goes with --transfer"},
        {{"--csv", "DATA.DAT"}, "problem: --csv needs FILE and its record LENGTH"},
        {{"--csv", "--guess", "DATA.DAT"}, "problem: --csv and --guess go each on its own"},
        {{"-t", "OUT.DAT", "-c", "037", "DATA.DAT", "10"},
         "problem: --codepage and --layout do not go with --transfer"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* w : c.words) line += std::string(w) + " ";
        EXPECT_EQ(parsed(c.words), c.result) << line;
    }
}

// --type is the one option given more than once; --check and --csv-type go with what they need.
TEST(ParseCommandLine, RecordTypesAndTheCheckGoWithACopybook) {
    struct Case {
        std::vector<const char*> words;
        const char* result;
    };
    const Case cases[] = {
        {{"-l", "R.CPY", "--type", "K=H:HEAD", "--type=K=X'44':DET", "D.DAT", "9"},
         "l=R.CPY type=K=H:HEAD type=K=X'44':DET FILE=D.DAT LENGTH=9"},
        {{"--csv", "-l", "R.CPY", "--type", "K=D:DET", "--csv-type", "DET", "D.DAT", "9"},
         "l=R.CPY csv type=K=D:DET csv-type=DET FILE=D.DAT LENGTH=9"},
        {{"--check", "-l", "R.CPY", "D.DAT", "9"}, "l=R.CPY check FILE=D.DAT LENGTH=9"},
        {{"--type", "K=D:DET", "D.DAT", "9"},
         "problem: --type goes with a copybook given by --layout"},
        {{"--csv", "-l", "R.CPY", "--csv-type", "DET", "D.DAT", "9"},
         "problem: --csv-type goes with --csv and --type"},
        {{"--json", "-l", "R.CPY", "--type", "K=D:DET", "--csv-type", "DET", "D.DAT", "9"},
         "problem: --csv-type goes with --csv and --type"},
        {{"--check", "-l", "R.CPY", "--csv-type", "DET", "D.DAT", "9"},
         "problem: --csv-type goes with --csv and --type"},
        {{"--check", "D.DAT", "9"}, "problem: --check needs a copybook given by --layout"},
        {{"--check", "-l", "R.CPY", "D.DAT"}, "problem: --check needs FILE and its record LENGTH"},
        {{"--check", "--csv", "-l", "R.CPY", "D.DAT", "9"},
         "problem: --check goes without --csv, --json, --change, --transfer, --guess and "
         "--records"},
        {{"--check", "--check", "-l", "R.CPY", "D.DAT", "9"},
         "problem: option --check is given twice"},
        {{"--change", "A=B", "-l", "R.CPY", "--type", "K=D:DET", "D.DAT", "9"},
         "problem: --type does not go with --change"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* w : c.words) line += std::string(w) + " ";
        EXPECT_EQ(parsed(c.words), c.result) << line;
    }
}

}  // namespace
}  // namespace recpad
