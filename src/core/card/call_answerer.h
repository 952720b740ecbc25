#pragma once
// Answers a ringing call ("AT$QCCAV") and follows it until it ends. Posts
// UM_ANSWER_RESULT (a CallEvent: answering, connected, ended with the end
// area), UM_TIMED_OUT (answer) when the card is silent for 5 s before the
// call connects, or UM_WAIT_FAILED (answer).
#include "core/card/call_command.h"

#include <chrono>

namespace nb {

class CCallAnswerer : public CCallCommand {
public:
    // chunk: the limit before the call connects; none after.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(5000)};
    explicit CCallAnswerer(CModemPort& port = TheModemPort());

    void Start() override;
};

} // namespace nb
