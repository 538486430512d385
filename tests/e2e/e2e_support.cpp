#include "e2e_support.h"

#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace recpad::e2e {

namespace fs = std::filesystem;

TestDirectory::TestDirectory() {
    std::string pattern = (fs::temp_directory_path() / "recpad-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
}

TestDirectory::~TestDirectory() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
}

std::string TestDirectory::file(const std::string& name) const {
    return (fs::path(path) / name).string();
}

void TestDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string TestDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> TestDirectory::names() const {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(path))
        all.insert(entry.path().filename().string());
    return all;
}

std::map<std::string, std::string> TestDirectory::contents() const {
    std::map<std::string, std::string> all;
    for (const std::string& name : names()) all[name] = read(name);
    return all;
}

Launch TestDirectory::launch() const {
    Launch l = PtySession::recpad();
    l.workingDirectory = path;
    return l;
}

testing::AssertionResult endedNormally(std::optional<int> status) {
    return endedWithStatus(status, 0);
}

testing::AssertionResult endedWithStatus(std::optional<int> status, int exitStatus) {
    if (!status) return testing::AssertionFailure() << "still running";
    if (WIFSIGNALED(*status))
        return testing::AssertionFailure() << "ended by " << strsignal(WTERMSIG(*status));
    if (!WIFEXITED(*status)) return testing::AssertionFailure() << "status " << *status;
    if (WEXITSTATUS(*status) != exitStatus)
        return testing::AssertionFailure()
               << "exit status " << WEXITSTATUS(*status) << ", not " << exitStatus;
    return testing::AssertionSuccess();
}

testing::AssertionResult endedBySignal(std::optional<int> status, int signo) {
    if (!status) return testing::AssertionFailure() << "still running";
    if (!WIFSIGNALED(*status)) {
        return testing::AssertionFailure()
               << "status " << *status << ", not ended by " << strsignal(signo);
    }
    if (WTERMSIG(*status) != signo)
        return testing::AssertionFailure()
               << "ended by " << strsignal(WTERMSIG(*status)) << ", not by " << strsignal(signo);
    return testing::AssertionSuccess();
}

testing::AssertionResult shows(PtySession& s, const std::string& text,
                               std::chrono::milliseconds within) {
    return s.waitFor([&] { return s.screenText().find(text) != std::string::npos; },
                     "a row with \"" + text + "\"", within);
}

testing::AssertionResult openInEditor(PtySession& s, const std::string& name,
                                      const std::string& length) {
    if (auto shown = s.waitForText(promptRow, fileNamePrompt); !shown) return shown;
    s.sendKeys(name + key::enter);
    if (auto shown = s.waitForText(promptRow + 1, lengthPrompt); !shown) return shown;
    s.sendKeys(length + key::enter);
    if (auto shown = s.waitForText(22, "File: " + name); !shown) return shown;
    return s.waitForText(25, "COL 1");
}

testing::AssertionResult finishWithSave(PtySession& s) {
    s.sendKeys(key::ctrlK + "D");
    if (auto ended = endedNormally(s.waitForExit()); !ended) return ended << "\n" << s.screenText();
    return s.terminalRestored();
}

}  // namespace recpad::e2e
