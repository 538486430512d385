// From the program's start to an open data file: the banner, the file-name dialogue, the
// record-length dialogue with its candidate lists, and the partial-record warning.
#include "editor/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/keys.h"
#include "base/program_end.h"
#include "editor/command_loop.h"
#include "editor/guess_list.h"
#include "editor/hidden_texts.h"
#include "files/file_probe.h"
#include "text/number.h"

namespace recpad {

namespace {

constexpr const char* fileNamePrompt = "Name of file to edit (CTRL-C to exit): ";
constexpr const char* lengthPrompt = "Record length (1-2048, or C to compute): ";
constexpr int fewCandidates = 5;
constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();

bool isLetterC(Key key) {
    return key == Key::byte('C') || key == Key::byte('c');
}

void showBanner(Console& console) {
    const HiddenView centred[] = {bannerLine1, bannerLine2, bannerLine3, bannerLine4,
                                  bannerLine5, bannerLine6, bannerLine7};
    for (HiddenView line : centred) printHiddenCentred(console, line);
    console.newLine();
    printHidden(console, bannerLine8);
}

// The length of the named file, 0 when it is missing or empty. Nothing is created: a missing
// name is told apart by its directory entry, and a file that exists is opened without the
// creating open, so one removed meanwhile is not made anew.
int64_t measureFile(Editor& ed) {
    const FileProbe probe =
        probeFile(ed.state.fileName, ed.readOnly ? OpenFor::reading : OpenFor::editing);
    return probe.exists ? probe.length : 0;
}

void refuseMissingFile(Console& console) {
    console.bell();
    console.printText("No such file.", true);
}

// The answer given beforehand, used up; else the line the user types.
std::string answer(Console& console, std::string_view prompt, std::optional<std::string>& given) {
    if (!given) return console.readLine(prompt);
    std::string line = console.answerLine(prompt, *given);
    given.reset();
    return line;
}

// A length shorter than the layout's fields: asked again, as after C.
void refuseForLayout(Editor& ed) {
    ed.console.bell();
    ed.console.printText("The layout's fields need a record length of at least");
    ed.console.printNumber(lastColumn(ed.layout));
    ed.console.printText(".", true);
}

// A copybook of several 01 levels takes the one of the length; none of it is refused with the
// list of their lengths, and asked again.
bool chooseLayout(Editor& ed, int32_t length) {
    if (ed.layoutChoices.records.empty()) return true;
    std::string problem;
    const int chosen = chooseRecord(ed.layoutChoices, "", length, problem);
    if (chosen < 0) {
        ed.console.bell();
        ed.console.printText(problem, true);
        return false;
    }
    ed.layout = ed.layoutChoices.records[std::size_t(chosen)].layout;
    return true;
}

// The answers besides a length, in either case, each with the list it prints before the
// prompt comes again.
struct ListAnswer {
    char letter;
    void (*list)(Editor&);
};
constexpr ListAnswer listAnswers[] = {
    {'C', listCandidateLengths},  // the lengths that divide the file
    {'?', listLikelyLengths},     // the likeliest lengths, with the first records
};

const ListAnswer* listAnswer(const std::string& text) {
    if (text.size() != 1) return nullptr;
    for (const ListAnswer& a : listAnswers)
        if (std::toupper(static_cast<unsigned char>(text[0])) == a.letter) return &a;
    return nullptr;
}

// The prompt and its answers until one is a number or none; false when that one was out of
// range.
bool askRecordLength(Editor& ed) {
    EditorState& st = ed.state;
    for (;;) {
        st.recordLengthText = answer(ed.console, lengthPrompt, ed.given.recordLength);
        if (const ListAnswer* list = listAnswer(st.recordLengthText)) {
            list->list(ed);
            continue;
        }
        // Compared before rounding, so 2048.2 is refused and 0.7 too; no number reads as 0.
        const double value = numberValue(st.recordLengthText);
        if (!(value >= 1 && value <= maxEditRecordLength)) return false;
        if (!chooseLayout(ed, toInteger(value))) continue;
        if (fieldPastRecord(ed.layout, toInteger(value)) != nullptr) {
            refuseForLayout(ed);
            continue;
        }
        st.recordLength = toInteger(value);
        return true;
    }
}

// Every n from 1 to 2048 that divides the length, each in the number format; the count.
int printDivisors(Console& console, int64_t length) {
    int count = 0;
    for (int32_t n = 1; n <= maxEditRecordLength; ++n) {
        if (length % n != 0) continue;
        console.printNumber(n);
        ++count;
    }
    console.newLine();
    return count;
}

}  // namespace

void selectFile(Editor& ed) {
    for (;;) {
        ed.state.fileName = answer(ed.console, fileNamePrompt, ed.given.fileName);
        const int64_t length = measureFile(ed);
        if (length > 0) {
            storeFileLength(ed.state, length);
            return;
        }
        // The given length was meant for the refused name: the user types both.
        ed.given.recordLength.reset();
        refuseMissingFile(ed.console);
    }
}

// Each refusal moves the dialogue's region down below its message; candidate lists scroll
// inside the region.
void chooseRecordLength(Editor& ed) {
    Console& console = ed.console;
    for (;;) {
        console.setScrollRegion(console.currentRow(), dialogueBottom);
        if (askRecordLength(ed)) return;
        printHidden(console, rangeMessage);
        ed.state.recordLengthText.clear();
    }
}

void listCandidateLengths(Editor& ed) {
    Console& console = ed.console;
    printHidden(console, candidateHeading);
    if (printDivisors(console, ed.state.fileLength) >= fewCandidates) return;
    printHidden(console, nearCandidateHeading);
    printDivisors(console, ed.state.fileLength - 1);
}

// The file may have gone since its name was accepted. It is never made anew: an empty file
// under the old name would be taken for the data, and a write would fill it with the page.
OpenResult openForEditing(Editor& ed) {
    EditorState& st = ed.state;
    if (!ed.dataFile.openExisting(st.fileName, st.recordLength, !ed.readOnly)) {
        refuseMissingFile(ed.console);
        return OpenResult::noFile;
    }
    st.fileLength = ed.dataFile.fileLength();
    if (st.fileLength == 0) {  // emptied meanwhile: refused as at the name prompt
        ed.dataFile.close();
        refuseMissingFile(ed.console);
        return OpenResult::noFile;
    }
    const int64_t count = st.fileLength / st.recordLength;
    if (count > int32Max) failWithError(error::badPosition);
    st.recordCount = int32_t(count);
    if (count * st.recordLength == st.fileLength) return OpenResult::edit;
    return warnPartialRecord(ed);
}

OpenResult warnPartialRecord(Editor& ed) {
    EditorState& st = ed.state;
    Console& console = ed.console;
    const auto partial = int32_t(st.fileLength - int64_t(st.recordCount) * st.recordLength);
    console.bell();
    console.clearScreen();
    printHiddenCentred(console, warningHeading);
    console.printText(st.fileName);
    console.printText(" contains");
    console.printNumber(partial);
    console.printText("character(s) in a partial record.", true);
    printHidden(console, warningLine2);
    console.newLine();
    printHidden(console, warningLine3);
    if (isLetterC(waitForKey(console))) return OpenResult::edit;
    console.clearScreen();
    storeFileLength(st, ed.dataFile.fileLength());
    st.recordLengthText.clear();
    ed.dataFile.close();
    return OpenResult::askAgain;
}

void runProgram(Editor& ed) {
    ed.console.clearScreen();
    showBanner(ed.console);
    selectFile(ed);
    for (;;) {
        chooseRecordLength(ed);
        const OpenResult opened = openForEditing(ed);
        if (opened == OpenResult::noFile) selectFile(ed);
        if (opened != OpenResult::edit) continue;
        startEditor(ed);  // returns after Ctrl-B, with the file's length stored back
    }
}

}  // namespace recpad
