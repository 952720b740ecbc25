#pragma once
// A symbolic link that names the card's port for the program under test.
#include <string>

namespace nb::cardsim {

class SlaveLink {
public:
    explicit SlaveLink(std::string path) : path_(std::move(path)) {}
    ~SlaveLink() { Remove(); }
    SlaveLink(const SlaveLink&) = delete;
    SlaveLink& operator=(const SlaveLink&) = delete;

    // Points the link at `target`, replacing an older link; anything else
    // at the path is left alone and refused.
    bool PointTo(const std::string& target, std::string& error);
    // Removes the link if it still points where we set it.
    void Remove();

private:
    std::string path_;
    std::string target_;
};

} // namespace nb::cardsim
