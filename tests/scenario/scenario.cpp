#include "scenario.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "console/screen/closing.h"
#include "console/terminal/key_decoder.h"
#include "editor/startup.h"
#include "files/record_file.h"

namespace recpad::test {

namespace fs = std::filesystem;

Scenario::Scenario() : editor(std::make_unique<Editor>(console)) {}

// The files are closed before the directory goes with them.
Scenario::~Scenario() {
    editor.reset();
    RecordFile::closeAll();
}

std::string Scenario::path(std::string_view name) const {
    return directory.file(std::string(name));
}

void Scenario::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Scenario::readFile(std::string_view name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Scenario::exists(std::string_view name) const {
    return fs::exists(path(name));
}

Scenario& Scenario::type(std::string_view text) {
    for (char c : text) console.pendingKeys.push_back(Key::byte(static_cast<unsigned char>(c)));
    return *this;
}

Scenario& Scenario::line(std::string_view text) {
    type(text);
    return press(key::enter);
}

Scenario& Scenario::press(support::ScriptKey key, int times) {
    for (int i = 0; i < times; ++i) console.pendingKeys.push_back(key);
    return *this;
}

Scenario& Scenario::keyboard(std::string_view bytes) {
    KeyDecoder decoder;
    while (!bytes.empty()) {
        DecodedKey d = decoder.next(bytes, true);
        if (d.status == DecodedKey::Status::key) console.pendingKeys.push_back(d.key);
        // At least one byte goes each time round, so a result with used at 0 cannot keep the loop
        // running for ever.
        bytes.remove_prefix(std::max<std::size_t>(d.used, 1));
    }
    return *this;
}

Scenario& Scenario::open(std::string_view name, std::string_view length) {
    line(name);
    return line(length);
}

ProgramEnd Scenario::run() {
    // Keeps its default value if runProgram returns without throwing.
    ProgramEnd end;
    try {
        runProgram(*editor);
    } catch (const ProgramEnd& e) {
        end = e;
    }
    RecordFile::closeAll();
    finishProgram(console, end);
    return end;
}

std::string Scenario::row(int r) const {
    return console.rowText(r);
}

std::string Scenario::rowTrimmed(int r) const {
    std::string s = row(r);
    // On an all-blank row find_last_not_of gives npos, npos + 1 wraps to 0, and the whole string
    // is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string Scenario::screen() const {
    std::ostringstream out;
    for (int r = 1; r <= screenRows; ++r)
        out << (r < 10 ? " " : "") << r << "|" << rowTrimmed(r) << "\n";
    out << "cursor " << console.cursorRow << "," << console.cursorColumn << "\n";
    return out.str();
}

}  // namespace recpad::test
