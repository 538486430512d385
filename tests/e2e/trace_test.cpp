// RECPAD_TRACE=FILE through a real terminal: the file records every byte the terminal got, in
// the order it got them, and every key the program decoded; without the variable no file is
// made, and a file that cannot be opened is said on standard error while the program runs on.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

struct TraceLines {
    std::vector<std::string> sizes;  // "25 80"
    std::string output;              // the bytes of every "out" line, one after the other
    std::vector<std::string> keys;   // "00 4D"
    std::vector<std::string> other;  // lines of no known kind
};

// The bytes an "out" line shows: \\ a backslash, \xHH a byte, everything else as it is.
std::string unescaped(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            bytes += text[i];
        } else if (text[i + 1] == '\\') {
            bytes += '\\';
            ++i;
        } else {
            bytes += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        }
    }
    return bytes;
}

TraceLines readTrace(const std::string& text) {
    TraceLines t;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("size ", 0) == 0) {
            t.sizes.push_back(line.substr(5));
        } else if (line.rfind("out ", 0) == 0) {
            t.output += unescaped(line.substr(4));
        } else if (line.rfind("key ", 0) == 0) {
            t.keys.push_back(line.substr(4));
        } else {
            t.other.push_back(line);
        }
    }
    return t;
}

// The key lines of bytes typed one by one: each a one-byte key.
std::vector<std::string> byteKeys(const std::string& typed) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::vector<std::string> keys;
    for (char c : typed) {
        const auto b = static_cast<unsigned char>(c);
        keys.push_back(std::string{digits[b >> 4], digits[b & 15]});
    }
    return keys;
}

// The program in `dir`, keeping its trace in `traceFile`.
Launch tracing(const TestDirectory& dir, const std::string& traceFile) {
    Launch launch = dir.launch();
    launch.env.emplace_back("RECPAD_TRACE", traceFile);
    return launch;
}

TEST(Trace, RecordsEveryByteTheTerminalGotAndEveryDecodedKey) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 30, 10));
    PtySession s(tracing(dir, dir.file("trace.txt")));
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    s.sendKeys("A" + key::right + "\u263a");
    ASSERT_TRUE(s.waitForText(1, "A1\u263a"));
    ASSERT_TRUE(finishWithSave(s));

    const TraceLines trace = readTrace(dir.read("trace.txt"));
    EXPECT_EQ(trace.sizes, std::vector<std::string>{"25 80"});
    EXPECT_TRUE(trace.other.empty()) << trace.other.front();
    EXPECT_EQ(trace.output, s.rawOutput());
    // The prompts' answers, then A, Right (0 and the PC scan code 77), the smiley's glyph key
    // (0, 0 and the byte 1), and Ctrl-K D.
    std::vector<std::string> expected = byteKeys("DATA.DAT\r10\rA");
    expected.insert(expected.end(), {"00 4D", "00 00 01", "0B", "44"});
    EXPECT_EQ(trace.keys, expected);
}

TEST(Trace, AResizeIsRecordedWithTheNewSize) {
    TestDirectory dir;
    PtySession s(tracing(dir, dir.file("trace.txt")));
    ASSERT_TRUE(s.waitForText(promptRow, fileNamePrompt));
    s.resize(100, 30);
    ASSERT_TRUE(s.waitFor([&] { return readTrace(dir.read("trace.txt")).sizes.size() == 2; },
                          "the resize in the trace"));
    EXPECT_EQ(readTrace(dir.read("trace.txt")).sizes,
              (std::vector<std::string>{"25 80", "30 100"}));
    s.sendKeys(key::ctrlC);
    ASSERT_TRUE(s.waitForText(promptRow + 1, closingText));
}

TEST(Trace, WithoutTheVariableNoFileIsMade) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 30, 10));
    PtySession s(dir.launch());
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_EQ(dir.names(), std::set<std::string>{"DATA.DAT"});
}

TEST(Trace, AFileThatCannotBeOpenedIsSaidAndTheProgramRunsOn) {
    TestDirectory dir;
    dir.write("DATA.DAT", records(1, 30, 10));
    PtySession s(tracing(dir, dir.file("missing/trace.txt")));
    ASSERT_TRUE(openInEditor(s, "DATA.DAT", "10"));
    ASSERT_TRUE(finishWithSave(s));
    EXPECT_NE(s.rawOutput().find("recpad: RECPAD_TRACE: cannot open " +
                                 dir.file("missing/trace.txt") + ": No such file or directory"),
              std::string::npos);
    EXPECT_EQ(dir.names(), std::set<std::string>{"DATA.DAT"});
}

}  // namespace
}  // namespace recpad::e2e
