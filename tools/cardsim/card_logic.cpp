/*
 * Plays the card's side of the serial line as a state machine: bytes and clock readings go in,
 * exchanges and reply bytes come out. Feed sends each byte to the command line, the message block
 * or the data call, depending on the mode, and a finished command may change the mode for the
 * bytes behind it. Dialling commands and far-end events share one call state, and stored records
 * wait in a queue that AT+SMSR empties from the front. Nothing here runs by itself, so while a
 * block is open the caller has to call Tick once NextDeadline is reached.
 */
#include "card_logic.h"

#include "message_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace nb::cardsim {
namespace {

constexpr std::size_t kMaxLine = 512;
constexpr std::size_t kMaxDialNumber = 32;
const std::string kOk = "\r\nOK\r\n";
const std::string kError = "\r\nERROR\r\n";
// Built from kOk, so it has to stay below it: constants in one source file are initialised from
// top to bottom.
const std::string kPinFail = "\r\n+RLOCK:1,FAIL,0x6983\r\n" + kOk;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// True for an empty string, which is why callers test for that themselves.
bool allOf(const std::string& s, std::string_view allowed) {
    return std::all_of(s.begin(), s.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

std::string ruimText(const std::string& state) {
    if (state == "NOLOCK") return "NOLOCK, RUIM is unlocked";
    if (state == "READY") return "READY, PIN had verified";
    if (state == "NORUIM") return "NORUIM, RUIM is not present";
    if (state == "PIN") return "PIN, RUIM had locked. Please input 4-digit PIN";
    if (state == "PUK") return "PUK, RUIM had locked. Please input 8-digit PUK";
    if (state == "LOCK") return "LOCK, RUIM had permanently locked";
    return state;  // anything else goes out as it stands, like an unknown card would say
}

std::string localMinute() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Twelve digits and the closing null fit in the 16 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &tm);
    return text;
}

} // namespace

CardLogic::CardLogic(CardState initial) : state_(std::move(initial)) {}

std::vector<Exchange> CardLogic::Feed(std::string_view bytes, Clock::time_point now) {
    std::vector<Exchange> out;
    for (char c : bytes) {
        // The LF of a command's CR LF, also when the command changed the mode.
        bool lineFeedOfCommand = afterCommand_ && c == '\n';
        // The flag covers just the one byte after the CR. For AT+SMSG=1 with CR LF, the CR already
        // switches to block mode; the LF, if not skipped, would be taken as a wrong first byte and
        // cancel the block.
        afterCommand_ = false;
        if (lineFeedOfCommand) continue;
        switch (mode_) {
        case Mode::Data:
            // Data bytes in a row share one exchange per Feed call, rather than one for each byte.
            if (out.empty() || out.back().kind != Exchange::Kind::Data) out.push_back({Exchange::Kind::Data, {}, {}});
            out.back().received += c;  // the network side is not simulated: data is swallowed
            break;
        case Mode::Block:
            feedBlock(c, now, out);
            break;
        case Mode::Command:
            feedCommand(c, now, out);
            break;
        }
    }
    return out;
}

void CardLogic::feedCommand(char c, Clock::time_point now, std::vector<Exchange>& out) {
    if (c == '\n') return;
    if (c != '\r') {
        // The excess is dropped but remembered, so the cut-off line is answered with ERROR and
        // never run as a command.
        if (line_.size() < kMaxLine) line_ += c;
        else lineTooLong_ = true;
        return;
    }
    std::string line = std::move(line_);
    bool tooLong = lineTooLong_;
    line_.clear();
    lineTooLong_ = false;
    afterCommand_ = true;
    if (line.empty()) return;
    Exchange e{Exchange::Kind::Line, line, {}};
    // A silent card still reports the line, but does not run it: volume, mode and call state stay
    // as they were.
    if (!state_.silent) {
        e.reply = tooLong ? kError : answer(line, now);
        if (state_.echo) e.reply = line + "\r" + e.reply;
        // The burst works once. Both fields are cleared, so the same command gets its plain reply
        // the next time.
        if (!state_.burstAfter.empty() && upper(line) == upper(state_.burstAfter)) {
            e.reply += state_.burstBytes;
            state_.burstAfter.clear();
            state_.burstBytes.clear();
        }
    }
    out.push_back(std::move(e));
}

void CardLogic::feedBlock(char c, Clock::time_point now, std::vector<Exchange>& out) {
    // A block has to start with kBel. Any other byte ends block mode and is passed on as command
    // input, so the first letter of a command is not lost.
    if (block_.empty() && c != kBel) {
        mode_ = Mode::Command;
        out.push_back({Exchange::Kind::Note, "no message block after AT+SMSG=1", {}});
        feedCommand(c, now, out);
        return;
    }
    block_ += c;
    blockDeadline_ = now + kBlockGap;
    // The second byte counts the bytes after the first two: a value of 20 completes the block at
    // 22 bytes. The cast keeps values above 127 from turning negative where char is signed.
    if (block_.size() < 2 || block_.size() < static_cast<unsigned char>(block_[1]) + 2u) return;
    lastSent_ = DecodeSendBlock(block_);
    allSent_.push_back(*lastSent_);
    sendingPollsLeft_ = state_.sendingPolls;
    mode_ = Mode::Command;
    out.push_back({Exchange::Kind::Block, std::move(block_), {}});
    block_.clear();
}

// Each block byte moves the deadline on by kBlockGap, so only a pause drops the block, not its
// total length. A call exactly at the deadline already drops it.
std::vector<Exchange> CardLogic::Tick(Clock::time_point now) {
    if (mode_ != Mode::Block || now < blockDeadline_) return {};
    mode_ = Mode::Command;
    std::string note = "message block dropped after " + std::to_string(block_.size()) + " bytes";
    block_.clear();
    return {{Exchange::Kind::Note, note, {}}};
}

std::optional<CardLogic::Clock::time_point> CardLogic::NextDeadline() const {
    if (mode_ == Mode::Block) return blockDeadline_;
    return std::nullopt;
}

std::vector<Exchange> CardLogic::PortClosed() {
    line_.clear();
    lineTooLong_ = false;
    if (mode_ == Mode::Command) return {};
    // The note is chosen before the mode is reset, as it depends on the old mode.
    std::string note = mode_ == Mode::Data ? "port closed: data call ended" : "port closed: message block dropped";
    mode_ = Mode::Command;
    block_.clear();
    return {{Exchange::Kind::Note, note, {}}};
}

std::vector<Exchange> CardLogic::DtrDropped() {
    // Outside a data call nothing is touched, so a half-received command or block goes on, unlike
    // in PortClosed.
    if (mode_ != Mode::Data) return {};
    mode_ = Mode::Command;
    line_.clear();
    lineTooLong_ = false;
    return {{Exchange::Kind::Note, "DTR dropped: data call ended", {}}};
}

// Commands are matched in upper case, but the PIN and the dialled number are cut from the line as
// received. Each substr offset is the length of the prefix tested before it, for example 7 for
// "AT+VOL=". Whatever matches nothing gets ERROR.
std::string CardLogic::answer(const std::string& line, Clock::time_point now) {
    const std::string u = upper(line);
    const CardState& s = state_;
    if (u == "AT" || u == "AT+CTA=0" || u == "AT+SCT=0") return kOk;
    if (u == "AT+CSQ?") return "\r\n+CSQ: " + std::to_string(s.signal) + ", 99\r\n" + kOk;
    if (u == "AT+VOL?") return "\r\n+VOL: " + std::to_string(s.volume) + "\r\n" + kOk;
    if (startsWith(u, "AT+VOL=")) {
        std::string level = u.substr(7);
        if (level.size() != 1 || level[0] < '0' || level[0] > '4') return kError;
        state_.volume = level[0] - '0';
        return kOk;
    }
    if (u == "AT+RLOCK?") return "\r\n+RLOCK: " + ruimText(s.ruim) + "\r\n" + kOk;
    if (startsWith(u, "AT+RLOCK=1,")) return answerPin(line.substr(11));
    if (u == "AT+RLOCK=0") return answerAttempts();
    if (u == "AT+FSET=204" || u == "AT+FSET=200") return "\r\n+FSET:0x" + u.substr(8) + "\r\n" + kOk;
    if (u == "AT+SMSC?") return "\r\n+SMSC: " + std::to_string(StoredCount()) + "\r\n" + kOk;
    if (u == "AT+SMSR") {
        if (stored_.empty()) return kError;
        // Reading a record also removes it, so the next AT+SMSC? counts one less.
        std::string record = std::move(stored_.front());
        stored_.pop_front();
        return record;
    }
    if (u == "AT+SMSG=1") {
        mode_ = Mode::Block;
        block_.clear();
        blockDeadline_ = now + kBlockGap;
        return kOk;
    }
    if (u == "AT+SMSS?") {
        int status = s.sendStatus;
        if (lastSent_ && !s.refusedNumber.empty() && lastSent_->number == s.refusedNumber) status = 2;
        // Pending polls outrank the final status. With sendingPolls at 2, a send to the refused
        // number answers 3, 3 and then 2.
        if (sendingPollsLeft_ > 0) {
            --sendingPollsLeft_;
            status = 3;
        }
        return "\r\n+SMSS: " + std::to_string(status) + "\r\n" + kOk;
    }
    if (startsWith(u, "AT+CDV")) return answerDial(line.substr(6), now);
    if (u == "AT$QCCAV") return kOk + callBegins(now);
    if (u == "AT+CHV") return answerHangUp(now);
    if (startsWith(u, "AT+DTMF=")) {
        std::string code = u.substr(8);
        if (code.empty() || code.size() > 2 || !allOf(code, "0123456789")) return kError;
        return kOk;
    }
    if (u == "ATD#777" || u == "ATDT#777") {
        mode_ = Mode::Data;
        return "\r\nCONNECT 153600\r\n";
    }
    return kError;
}

std::string CardLogic::answerPin(const std::string& pin) {
    CardState& s = state_;
    // Checked before the comparison, so even the right PIN fails once the attempts are used up.
    if (s.ruim == "NORUIM" || s.ruim == "PUK" || s.ruim == "LOCK" || s.pinAttempts <= 0) return kPinFail;
    if (pin == s.pin) {
        s.pinAttempts = kMaxPinAttempts;
        s.ruim = "READY";
        return "\r\n+RLOCK:1,PASS,0x9000\r\n" + kOk;
    }
    // Starting from 3, wrong PINs leave 2, 1 and 0, and the third one locks the RUIM to PUK. A
    // right PIN in between restores the full count.
    if (--s.pinAttempts == 0) s.ruim = "PUK";
    return kPinFail;
}

std::string CardLogic::answerAttempts() const {
    const CardState& s = state_;
    std::string verdict = s.pinAttempts > 0 ? "PASS,0x9000" : "FAIL,0x6983";
    return "\r\n+RLOCK:0," + verdict + ",PIN REMAIN CNT(" + std::to_string(std::max(s.pinAttempts, 0)) +
           "),PUK REMAIN CNT(" + std::to_string(s.pukAttempts) + ")\r\n" + kOk;
}

std::string CardLogic::answerDial(const std::string& number, Clock::time_point now) {
    if (number.empty() || number.size() > kMaxDialNumber || !allOf(number, "0123456789*#+")) return kError;
    if (call_ == Call::Dialling || call_ == Call::Up) return kError;
    if (state_.autoAnswer) return kOk + callBegins(now);
    // The call stays in this state until FarEndAnswers, FarEndHangsUp or a hang-up command moves
    // it on.
    call_ = Call::Dialling;
    return kOk;
}

std::string CardLogic::answerHangUp(Clock::time_point now) {
    if (call_ == Call::None) return kOk;
    return kOk + callEnds(now);
}

std::string CardLogic::callBegins(Clock::time_point now) {
    call_ = Call::Up;
    callStart_ = now;
    return "\r\nVOICE CALL : BEGIN\r\n";
}

std::string CardLogic::callEnds(Clock::time_point now) {
    long long seconds = 0;
    // Only an answered call has a start time; one that was still ringing or dialling ends with
    // 000000. After 75 seconds the line carries 000075, and the cap at 999999 keeps it to six
    // digits.
    if (call_ == Call::Up) seconds = std::chrono::duration_cast<std::chrono::seconds>(now - callStart_).count();
    call_ = Call::None;
    char line[40];
    std::snprintf(line, sizeof line, "\r\nVOICE CALL : END : %06lld\r\n", std::min(seconds, 999999LL));
    return line;
}

std::string CardLogic::IncomingCall(const std::string& number) {
    // During another call the RING text is still returned, but the call state stays as it is.
    if (call_ == Call::None) call_ = Call::Ringing;
    return "\r\nRING\r\n\r\nCNI: " + number + "\r\n";
}

std::string CardLogic::MissedCall() {
    if (call_ == Call::Ringing) call_ = Call::None;
    return "\r\nMISSED_CALL : 1\r\n";
}

std::optional<std::string> CardLogic::FarEndAnswers(Clock::time_point now) {
    if (call_ != Call::Dialling) return std::nullopt;
    return callBegins(now);
}

std::optional<std::string> CardLogic::FarEndHangsUp(Clock::time_point now) {
    if (call_ == Call::None) return std::nullopt;
    return callEnds(now);
}

std::optional<std::string> CardLogic::NewMessage(StoredMessage m) {
    if (!Store(std::move(m))) return std::nullopt;
    return std::string("\r\nSMSR\r\n");
}

bool CardLogic::Store(StoredMessage m) {
    if (m.timestamp.empty()) m.timestamp = localMinute();
    std::optional<std::string> record = EncodeRecord(m);
    // A message that cannot be encoded leaves the queue unchanged, and NewMessage then announces
    // nothing.
    if (!record) return false;
    stored_.push_back(std::move(*record));
    return true;
}

} // namespace nb::cardsim
