#include "console/terminal/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "text/glyphs.h"

namespace recpad {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// A key as bytes: one byte; 0 and a scan code; a typed character as its CP437 byte, behind 0
// and 0 when it is below the blank. Nothing for a character code page 437 has no glyph for.
std::string keyBytes(Key key) {
    if (key.isExtended()) return {'\0', char(key.code)};
    if (!key.isCharacter()) return std::string(1, char(key.code));
    const int byte = byteForGlyph(key.character);
    if (byte < 0) return {};
    if (byte < ' ') return {'\0', '\0', char(byte)};
    return std::string(1, char(byte));
}

}  // namespace

std::string keyTraced(Key key) {
    const std::string bytes = keyBytes(key);
    if (bytes.empty()) return keyName(key);
    std::string text;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty()) text += ' ';
        text += hexDigits[b >> 4];
        text += hexDigits[b & 15];
    }
    return text;
}

Trace::~Trace() {
    if (fd >= 0) ::close(fd);
}

std::string Trace::openFromEnvironment() {
    const char* path = std::getenv("RECPAD_TRACE");
    // An empty value counts as unset, and a second call keeps the descriptor already open instead
    // of leaking it.
    if (path == nullptr || *path == '\0' || fd >= 0) return {};
    // Appended to, never emptied: a name given by mistake loses nothing.
    fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) return {};
    return std::string("RECPAD_TRACE: cannot open ") + path + ": " + std::strerror(errno) +
           "; no trace is kept";
}

void Trace::size(int rows, int columns) {
    if (fd >= 0) line("size " + std::to_string(rows) + " " + std::to_string(columns));
}

void Trace::output(std::string_view bytes) {
    if (fd >= 0) line("out " + traceBytes(bytes));
}

void Trace::key(Key key) {
    if (fd >= 0) line("key " + keyTraced(key));
}

// One write a line, so that a trace read while the program runs holds only whole lines.
void Trace::line(const std::string& text) {
    const std::string whole = text + "\n";
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t wrote = ::write(fd, whole.data() + done, whole.size() - done);
        if (wrote > 0) {
            done += std::size_t(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else {
            ::close(fd);  // a full disk: the trace stops, the program goes on
            // Later records now stop at their callers' check, and the destructor does not close
            // the descriptor again.
            fd = -1;
            return;
        }
    }
}

std::string traceBytes(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Doubling keeps a literal backslash followed by x1B distinct from an escaped byte 27.
        if (b == '\\') {
            text += "\\\\";
        } else if (b >= 32 && b < 127) {
            text += char(b);
        } else {
            text += "\\x";
            text += hexDigits[b >> 4];
            text += hexDigits[b & 15];
        }
    }
    return text;
}

}  // namespace recpad
