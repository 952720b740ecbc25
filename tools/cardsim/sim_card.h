#pragma once
// The simulated card: a pseudo-terminal whose slave side behaves like the
// card's serial port. A serving thread answers command lines; tests and the
// control socket change the card's state and make it speak unprompted.
#include "card_state.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb::cardsim {

class SimCard {
public:
    // Receives one line per event: "--> AT+CSQ?", "<-- \r\nOK\r\n" (escaped),
    // "ctl signal 5", "--- ..." for notes.
    using TrafficLog = std::function<void(std::string_view)>;

    explicit SimCard(CardState initial = {});
    ~SimCard();  // stops serving and closes the pty
    SimCard(const SimCard&) = delete;
    SimCard& operator=(const SimCard&) = delete;

    // Opens a fresh pty and starts serving; after Unplug it plugs the card in
    // again under a new slave path. False with nothing open on failure.
    bool Start();
    std::string SlavePath() const;  // /dev/pts/N
    // A symbolic link at `path` that names the card's port while it is
    // plugged in and is gone while it is not, as a device node comes and goes
    // with its device. A program given the link never reaches the pty that
    // takes the number of a pulled card's. False (with why) when the path
    // holds something else than a link.
    bool KeepLinkAt(const std::string& path, std::string& error);
    void SetTrafficLog(TrafficLog log);
    // Called with the new slave path each time the card is plugged in.
    using SlaveListener = std::function<void(const std::string&)>;
    void SetSlaveListener(SlaveListener listener);

    // One control command ("ring 13800138000", "signal 5", ...); the answer
    // is one line, "OK ..." or "ERROR reason".
    std::string Control(const std::string& line);

    // Command lines the program wrote, without their line ending, in order.
    std::vector<std::string> ReceivedLines() const;
    void ClearReceivedLines();
    // True once the program has written `line` (also before the call).
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);

    std::optional<SentMessage> LastSentMessage() const;
    // Every message block the program wrote, in order.
    std::vector<SentMessage> SentMessages() const;
    // False when the message cannot be held in a record (number not 1..13
    // characters, body longer than 255 bytes, text not encodable).
    bool Store(StoredMessage m);
    int StoredCount() const;
    CardState State() const;
    bool InDataMode() const;

    // Closes the master: the program's tty sees hang-up.
    void Unplug();
    bool Plugged() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace nb::cardsim
