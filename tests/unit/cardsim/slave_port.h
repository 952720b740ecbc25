#pragma once
// The program's end of the simulated card, as a test sees it: the pty slave
// opened raw, with reads that wait a bounded time.
#include <chrono>
#include <string>
#include <string_view>

namespace nb::cardsim::test {

using namespace std::chrono_literals;

class SlavePort {
public:
    explicit SlavePort(const std::string& path);
    ~SlavePort();
    SlavePort(const SlavePort&) = delete;
    SlavePort& operator=(const SlavePort&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    void Close();
    bool Write(std::string_view bytes);
    // Up to `n` bytes; fewer when the limit passes first.
    std::string Read(std::size_t n, std::chrono::milliseconds limit = 5s);
    // Everything that arrives until nothing has come for `quiet`.
    std::string ReadQuiet(std::chrono::milliseconds quiet);
    // The command with CR LF, then the reply of the expected length.
    std::string Ask(const std::string& command, std::size_t replyLength);
    // True once the port reports hang-up (the card is gone).
    bool WaitForHangUp(std::chrono::milliseconds limit = 5s);
    int Reads() const { return reads_; }  // read() calls that returned data

private:
    int fd_ = -1;
    int reads_ = 0;
};

} // namespace nb::cardsim::test
