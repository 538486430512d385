// A directory of the test's own in the temporary folder (TMPDIR), made empty and removed with
// everything in it afterwards, the rights a test took away given back first.
//
//   support::TempDirectory dir("recpad-e2e");
//   dir.write("DATA.DAT", bytes);
//   ... dir.read("DATA.DAT"), dir.names()
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace recpad::support {

class TempDirectory {
  public:
    explicit TempDirectory(const std::string& prefix);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    std::string file(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;  // empty when there is no such file
    std::set<std::string> names() const;
    std::map<std::string, std::string> contents() const;  // every file and its bytes

    std::string path;  // empty when the directory could not be made
};

// The same, as the working directory while it lives; it throws when it cannot be made.
class WorkingDirectory : public TempDirectory {
  public:
    explicit WorkingDirectory(const std::string& prefix);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    std::filesystem::path previous;
};

}  // namespace recpad::support
