#pragma once
// A private folder for one test, removed with everything in it.
#include <string>

namespace nb::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Mode bits (07777) of a path, or -1.
int FileMode(const std::string& path);
std::string ReadWholeFile(const std::string& path);

} // namespace nb::test
