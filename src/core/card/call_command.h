#pragma once
// What the dialer and the answerer share: the hang-up request and the
// commands written during the call (key tones, the volume, the hang-up), in
// state shared with the run, and the report of the call's end.
//
// The card answers every command with "OK", in the order written; so each
// "OK" the call sees answers the oldest command still awaiting one, and a
// key tone's late "OK" is never taken for the hang-up's.
#include "core/card/call_lines.h"
#include "core/card/timed_command.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

namespace nb {

class CCallCommand : public CTimedCommand {
public:
    // Asks the card to end the call ("AT+CHV"); the run sees the request
    // on its next wake. A call still waiting for its turn is never placed.
    void HangUp();
    // "AT+DTMF=" + code during the call; codes are "0".."11" (10 for '*',
    // 11 for '#'). Returns the port write's result; an unknown code, or a
    // call that is not on the line, is not sent (0).
    int SendDtmf(std::string_view code);

    enum class InCall { Tone, Other, HangUp };
    struct State {
        std::atomic<int> hangUpRequested{0};
        // Commands are written and recorded under the lock, so the record
        // keeps the line's order.
        std::mutex lock;
        std::deque<InCall> awaiting;  // written during the call, not yet answered
    };

    // The run's first command, written unless a hang-up came first (false).
    static bool Place(TransactionLink& link, State& state, std::string_view command);
    // The command an "OK" answers: the oldest awaiting one, taken off the
    // record; none when nothing awaits an answer.
    static std::optional<InCall> TakeAnswered(State& state);
    static bool Awaiting(State& state);
    // Ends a run: unregisters, marks it done and posts `message` (a
    // CallEvent: ended, with the end area's text).
    static void ReportEnd(TransactionLink& link, State& state, UINT message, const CallEndArea& area);

protected:
    CCallCommand(CModemPort& port, TransactionTiming defaults);
    // Resets the record for a new call.
    void resetCall();

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace nb
