#include "editor/guess_list.h"

#include "editor/window.h"
#include "files/file_sample.h"
#include "records/guess_lines.h"

namespace recpad {

void listLikelyLengths(Editor& ed) {
    const FileSample sample = readFileSample(ed.state.fileName, guessHeadBytes, guessTailBytes);
    Console& console = ed.console;
    const LengthSample bytes{sample.head, sample.tail, sample.exists ? sample.length : 0};
    for (const GuessLine& line : likelyLengthLines(bytes, ed.codePage)) {
        if (line.record)
            printRecordBytes(ed, line.text);
        else
            console.printText(line.text);
        console.newLine();
    }
}

}  // namespace recpad
