#pragma once
// What the card does with the bytes it receives, without any I/O: command
// lines in, reply bytes out, plus the far end's and the network's doings.
#include "card_state.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb::cardsim {

// One thing the card took in, with what it answers to it.
struct Exchange {
    enum class Kind { Line, Block, Data, Note };
    Kind kind = Kind::Line;
    std::string received;  // a command line without CR; a block; data; a note
    std::string reply;     // bytes to send back, possibly none
};

class CardLogic {
public:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Command, Block, Data };
    enum class Call { None, Ringing, Dialling, Up };

    // A block whose bytes stop coming for this long is dropped.
    static constexpr std::chrono::milliseconds kBlockGap{2000};

    explicit CardLogic(CardState initial);

    std::vector<Exchange> Feed(std::string_view bytes, Clock::time_point now);
    // Drops a stalled block; the next time it needs a look, if any.
    std::vector<Exchange> Tick(Clock::time_point now);
    std::optional<Clock::time_point> NextDeadline() const;
    // The port was closed (DTR dropped): a data call ends.
    std::vector<Exchange> PortClosed();
    // DTR dropped while the port stays open (pppd hanging up while another
    // program holds the port too): a data call ends.
    std::vector<Exchange> DtrDropped();

    // Events from the network; each returns the bytes the card sends.
    std::string IncomingCall(const std::string& number);
    std::string MissedCall();
    std::optional<std::string> FarEndAnswers(Clock::time_point now);
    std::optional<std::string> FarEndHangsUp(Clock::time_point now);
    std::optional<std::string> NewMessage(StoredMessage m);

    bool Store(StoredMessage m);
    // Puts the bytes on the RUIM as a record that at+smsr hands over as they stand.
    void StoreRecord(std::string bytes) { stored_.push_back(std::move(bytes)); }
    int StoredCount() const { return static_cast<int>(stored_.size()); }
    const std::optional<SentMessage>& LastSent() const { return lastSent_; }
    // Every block taken since the start, in the order they came.
    const std::vector<SentMessage>& AllSent() const { return allSent_; }
    CardState& State() { return state_; }
    const CardState& State() const { return state_; }
    Mode LineMode() const { return mode_; }
    Call CallState() const { return call_; }

    static constexpr int kMaxPinAttempts = 3;

private:
    std::string answer(const std::string& line, Clock::time_point now);
    std::string answerPin(const std::string& pin);
    std::string answerAttempts() const;
    std::string answerDial(const std::string& number, Clock::time_point now);
    std::string answerHangUp(Clock::time_point now);
    std::string callBegins(Clock::time_point now);
    std::string callEnds(Clock::time_point now);
    void feedBlock(char c, Clock::time_point now, std::vector<Exchange>& out);
    void feedCommand(char c, Clock::time_point now, std::vector<Exchange>& out);

    CardState state_;
    std::deque<std::string> stored_;  // records, oldest first
    std::optional<SentMessage> lastSent_;
    std::vector<SentMessage> allSent_;
    int sendingPollsLeft_ = 0;
    Mode mode_ = Mode::Command;
    Call call_ = Call::None;
    Clock::time_point callStart_{};
    std::string line_;
    bool lineTooLong_ = false;
    bool afterCommand_ = false;
    std::string block_;
    Clock::time_point blockDeadline_{};
};

} // namespace nb::cardsim
