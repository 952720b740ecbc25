#pragma once
// The master side of a pseudo-terminal; its slave is the card's port.
#include <chrono>
#include <string>
#include <string_view>

namespace nb::cardsim {

class PtyMaster {
public:
    PtyMaster() = default;
    ~PtyMaster();
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    // A new pair whose slave is raw 115200 8N1. False with nothing open.
    bool Open();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& SlavePath() const { return slavePath_; }

    // A real port forgets its exclusive mode with its last close; a pty's
    // slave keeps it while the master is open, so a program killed before
    // it could clear it would lock out everyone but root. Clears it once the
    // port is closed; the reason when it cannot (not root, and it is set).
    bool ClearExclusiveMode(std::string& error);

    // Writes everything unless the slave side stops taking bytes for
    // `limit`; returns how many bytes went out.
    std::size_t Write(std::string_view bytes, std::chrono::milliseconds limit);

private:
    int fd_ = -1;
    std::string slavePath_;
};

} // namespace nb::cardsim
