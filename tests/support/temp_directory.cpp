/*
 * Gives a test a directory of its own, with whole-file reads and writes, and removes it on
 * destruction. WorkingDirectory adds the change into it and back. The order of destruction
 * matters: the derived destructor leaves the directory before the base one deletes it.
 */
#include "tests/support/temp_directory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace recpad::support {

namespace fs = std::filesystem;

TempDirectory::TempDirectory(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place; on failure `path` stays empty, which the destructor
    // checks.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

TempDirectory::~TempDirectory() {
    if (path.empty()) return;
    // Errors go into a code because a destructor must not throw.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

std::string TempDirectory::file(const std::string& name) const {
    return (fs::path(path) / name).string();
}

void TempDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string TempDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> TempDirectory::names() const {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(path))
        all.insert(entry.path().filename().string());
    return all;
}

std::map<std::string, std::string> TempDirectory::contents() const {
    std::map<std::string, std::string> all;
    // Every name is read as a file, so this suits directories without subdirectories.
    for (const std::string& name : names()) all[name] = read(name);
    return all;
}

WorkingDirectory::WorkingDirectory(const std::string& prefix) : TempDirectory(prefix) {
    // The base is already built here, so its destructor still runs after the throw.
    if (path.empty())
        throw std::runtime_error("mkdtemp failed in " + fs::temp_directory_path().string());
    previous = fs::current_path();
    fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}

}  // namespace recpad::support
