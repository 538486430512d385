// Scenario driver: the real program sequence on a console with no terminal, fed a script of
// keys, in a temporary directory of its own. When the script runs out, input has ended and the
// program ends as a break does; the screen, the editing state and the files stay to be read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/keys.h"
#include "base/program_end.h"
#include "console/screen/console.h"
#include "editor/editor.h"
#include "tests/support/bells.h"
#include "tests/support/keys.h"
#include "tests/support/records.h"
#include "tests/support/temp_directory.h"

namespace recpad::test {

namespace key = support::key;
using support::Keys;
using support::ScriptKey;

class Scenario {
  public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Files in the scenario's own directory, which is the working directory while it lives.
    std::string path(std::string_view name) const;
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;
    bool exists(std::string_view name) const;

    // The key script.
    Scenario& type(std::string_view text);  // one key per byte
    Scenario& line(std::string_view text);  // the bytes, then Enter
    Scenario& press(support::ScriptKey key, int times = 1);
    // Bytes as a terminal sends them (UTF-8, escape sequences), decoded as the terminal
    // backend decodes them, all at once as a paste arrives.
    Scenario& keyboard(std::string_view bytes);
    // Name and record length at the two start-up prompts.
    Scenario& open(std::string_view name, std::string_view length);

    // Runs the program until it ends; the end of the script is the end of input.
    ProgramEnd run();

    // The screen after the run.
    std::string row(int r) const;         // the 80 bytes of a screen row
    std::string rowTrimmed(int r) const;  // without trailing blanks
    std::string screen() const;           // every row, trimmed, for failure messages

    Console console;
    std::unique_ptr<Editor> editor;
    int bells() const { return bellsRung.count(); }  // rung so far
    EditorState& state() { return editor->state; }

  private:
    support::WorkingDirectory directory{"recpad-scenario"};
    support::Bells bellsRung{console};
};

using support::makeRecords;

// The text blank-filled (or cut) to `width` columns, a screen row's 80 unless told.
inline std::string padded(std::string text, std::size_t width = 80) {
    text.resize(width, ' ');
    return text;
}

// Record n of `data`, the bytes of a file of records of `length` bytes.
inline std::string record(const std::string& data, int n, int length) {
    return data.substr(std::size_t(n - 1) * std::size_t(length), std::size_t(length));
}

}  // namespace recpad::test
