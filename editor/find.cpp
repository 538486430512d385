// The find writes nothing: only a hit outside the window moves it as a jump does, writing the
// page first. A long search shows how far it has come and stops at Esc or Ctrl-C.
#include "editor/find.h"

#include <optional>
#include <string>

#include "editor/find_search.h"
#include "editor/status_area.h"

namespace recpad {

void refuseFind(Editor& ed, std::string_view why) {
    ed.console.bell();
    showMessage(ed, why);
}

std::optional<std::string> textInPage(Editor& ed, std::string_view typed, bool hex) {
    TextBytes taken = pageBytes(typed, hex, ed.codePage);
    if (taken.fault == TextBytes::Fault::none) return std::move(taken.bytes);
    refuseFind(ed, "Bad hex digits");
    return std::nullopt;
}

namespace {

// Forward, a find starts at the cursor; its repeat after the cursor, where the hit before left
// it, so that it moves on.
void runFind(Editor& ed, const FindRequest& request, bool again) {
    if (request.firstColumn > ed.state.recordLength) {
        refuseFind(ed, "Columns past the record end");
        return;
    }
    const EditorState& st = ed.state;
    const int64_t cursorRecord = int64_t{st.topRecord} + st.cursorRow - 1;
    const auto cursorByte = std::size_t(st.recordColumn - 1);
    const RecordScanner scan(request);
    const Outcome found = request.backward
                              ? searchBackward(ed, scan, cursorRecord, cursorByte)
                              : searchForward(ed, scan, cursorRecord, cursorByte + (again ? 1 : 0));
    switch (found.kind) {
        case Outcome::Kind::hit:
            showHit(ed, found);
            break;
        case Outcome::Kind::notFound:
            ed.console.bell();
            showMessage(ed, "Not found");
            break;
        case Outcome::Kind::cancelled:
            showMessage(ed, "Cancelled");
            break;
    }
}

// The text and options as a request; nothing, with the reason shown, when they make none.
std::optional<FindRequest> requestOf(Editor& ed, const std::string& text,
                                     const std::string& options) {
    std::optional<FindRequest> request = parseFindOptions(options, &ed.layout);
    if (!request) {
        refuseFind(ed, "Bad options");
        return request;
    }
    request->codePage = ed.codePage;
    std::optional<std::string> bytes = textInPage(ed, text, request->hex);
    if (!bytes) return std::nullopt;
    request->bytes = std::move(*bytes);
    return request;
}

}  // namespace

// Esc or Ctrl-C at either prompt leaves with nothing done, the last find kept for Ctrl-L.
void findText(Editor& ed) {
    Console& console = ed.console;
    console.setScrollRegion(dialogueTop, dialogueBottom);
    console.clearRegion();
    const std::optional<std::string> text = askInDialogue(ed, "Find: ", ed.codePage);
    if (!text) return;
    std::optional<std::string> options;
    if (!text->empty()) {
        options = askInDialogue(ed, "Options (B=back U=any case X=hex n-m=columns): ");
        if (!options) return;
    }
    leaveDialogue(ed);
    if (text->empty()) return;
    const std::optional<FindRequest> request = requestOf(ed, *text, *options);
    if (!request) return;
    ed.lastFind = *request;
    ed.repeatsChange = false;
    runFind(ed, *ed.lastFind, false);
}

void findAgain(Editor& ed) {
    if (!ed.lastFind) {
        ed.console.bell();
        return;
    }
    runFind(ed, *ed.lastFind, true);
}

}  // namespace recpad
