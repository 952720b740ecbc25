#include "core/card/call_dialer.h"

#include "core/card/run_steps.h"
#include "core/message_events.h"
#include "core/messages.h"

#include <algorithm>

namespace nb {
namespace {

enum class Phase { WaitingForOk, WaitingForBegin, Connected };

bool dialable(std::string_view number) {
    return !number.empty() && static_cast<int>(number.size()) <= CCallDialer::kMaxNumber &&
           std::all_of(number.begin(), number.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+'; });
}

// Takes the "OK"s in the snapshot that answer commands written during the
// call; true when the run has ended (one answered the hang-up, or the run was
// cancelled in a tone's pause).
bool takeInCallAnswers(TransactionLink& link, CCallCommand::State& state, ReplyWait& wait,
                       const TransactionTiming& timing, const std::uint8_t*& bytes, int& n) {
    for (int p; (p = FindTokenIn(bytes, n, "OK")) >= 0;) {
        // Nothing awaits it and no hang-up was asked for: not the call's.
        if (!state.hangUpRequested && !CCallCommand::Awaiting(state)) return false;
        link.buffer.Consume(p + 6);
        bytes = wait.Snapshot(n);
        const auto answered = CCallCommand::TakeAnswered(state);
        if (!answered || *answered == CCallCommand::InCall::HangUp) {
            CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, CallEndArea{});
            return true;
        }
        if (*answered != CCallCommand::InCall::Tone || state.hangUpRequested) continue;
        if (!wait.Pause(timing.pause)) {
            link.Unregister();
            return true;
        }
        PostEvent(link.owner, UM_CALL_RESULT, CallEvent{CallStep::DtmfAcknowledged});
        bytes = wait.Snapshot(n);
    }
    return false;
}

// The "OK"s before `end` are about to be consumed with what precedes a
// call line: each still answers the oldest awaiting command.
void takeAnswersBefore(CCallCommand::State& state, const std::uint8_t* bytes, int end) {
    for (int from = 0, p; (p = FindTokenIn(bytes + from, end - from, "OK")) >= 0; from += p + 4)
        CCallCommand::TakeAnswered(state);
}

void followCall(TransactionLink& link, CCallCommand::State& state, const TransactionTiming& timing,
                const std::string& number) {
    link.buffer.Clear();
    link.Register();
    PostEvent(link.owner, UM_CALL_RESULT, CallEvent{CallStep::Started});
    ReplyWait wait(link, timing);
    // Hung up while it waited for the line: the call is never placed.
    if (!CCallCommand::Place(link, state, "at+cdv" + number))
        return CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, CallEndArea{});

    Phase phase = Phase::WaitingForOk;
    CallEndArea area;
    int n = 0;  // bytes searched on the last wake, none of them consumed since
    for (;;) {
        // Call lines before the OK are still to be taken when it comes.
        if (phase != Phase::WaitingForOk) link.buffer.Consume(SettledCallBytes(n));
        const Wake w = wait.Next();
        // Without a limit a wait only ends by a failure or a cancel.
        if (w != Wake::Data) return EndOnWait(link, w == Wake::Cancelled ? w : Wake::Failed, Transaction::Dial);
        const std::uint8_t* bytes = wait.Snapshot(n);
        if (state.hangUpRequested) {
            if (const int i = FindCallEnd(bytes, n, area); i >= 0) {
                link.buffer.Consume(i + kCallEndLength);
                return CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, area);
            }
            if (phase == Phase::WaitingForOk) {
                // The first OK is still the dial's own.
                const int p = FindTokenIn(bytes, n, "OK");
                if (p < 0) continue;
                link.buffer.Consume(p + 6);
                phase = Phase::WaitingForBegin;
                bytes = wait.Snapshot(n);
            }
        } else if (phase == Phase::WaitingForOk) {
            const int p = FindTokenIn(bytes, n, "OK");
            if (p < 0) continue;
            // A call line may even come before the OK; consuming the OK
            // would drop it, so it is taken first.
            const int begin = FindCallBegin(bytes, n);
            const int end = FindCallEnd(bytes, n, area);
            link.buffer.Consume(p + 6);
            if (end >= 0 && end < p) return CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, area);
            if (begin >= 0 && begin < p) {
                PostEvent(link.owner, UM_CALL_RESULT, CallEvent{CallStep::Connected});
                phase = Phase::Connected;
            } else {
                phase = Phase::WaitingForBegin;
            }
            bytes = wait.Snapshot(n);  // a BEGIN may have come in the same chunk
        }
        if (!state.hangUpRequested && phase == Phase::WaitingForBegin) {
            if (const int i = FindCallBegin(bytes, n); i >= 0) {
                takeAnswersBefore(state, bytes, i + 2);
                link.buffer.Consume(i + kCallBeginLength);
                PostEvent(link.owner, UM_CALL_RESULT, CallEvent{CallStep::Connected});
                phase = Phase::Connected;
                bytes = wait.Snapshot(n);
            } else if (const int e = FindCallEnd(bytes, n, area); e >= 0) {
                // The network refused the call: it ends without connecting.
                link.buffer.Consume(e + kCallEndLength);
                return CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, area);
            } else {
                // A volume set while the call is being placed is answered now.
                if (takeInCallAnswers(link, state, wait, timing, bytes, n)) return;
                continue;
            }
        }
        if (takeInCallAnswers(link, state, wait, timing, bytes, n)) return;
        if (const int i = FindCallEnd(bytes, n, area); i >= 0) {
            link.buffer.Consume(i + kCallEndLength);
            return CCallCommand::ReportEnd(link, state, UM_CALL_RESULT, area);
        }
    }
}

} // namespace

CCallDialer::CCallDialer(CModemPort& port) : CCallCommand(port, kTiming) {}

Result<bool> CCallDialer::UseNumber(std::string_view number) {
    if (!dialable(number)) return CardFailure(CardFault::Refused, std::string(number));
    number_ = std::string(number);
    return true;
}

void CCallDialer::Start() {
    if (number_.empty()) return;
    resetCall();
    startRun([state = state_, timing = timing_, number = number_](TransactionLink& link) {
        followCall(link, *state, timing, number);
    });
}

std::string_view DtmfCode(char key) {
    static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (key >= '0' && key <= '9') return kDigits[key - '0'];
    if (key == '*') return "10";
    if (key == '#') return "11";
    return {};
}

} // namespace nb
