#pragma once
// The card's failures in a transaction's Result: the Failure's code is a
// CardFault, its text what the card said instead of the answer, if anything.
// Each entry point's integer codes are made from these where they are seen.
#include "core/card/reply_wait.h"
#include "core/platform/result.h"

#include <cstdint>
#include <string>

namespace nb {

enum class CardFault {
    NoAnswer = 1,    // nothing in time
    WaitFailed = 2,  // the wait itself failed
    Unexpected = 3,  // an answer, but not the one looked for
    Refused = 4,     // not sent: the command cannot hold that value (the text is the value)
    NotWritten = 5,  // the line did not take the command
};

Failure CardFailure(CardFault fault, std::string answer = {});
// Why a wait that gave no data ended: TimedOut or Failed.
Failure WaitFailure(Wake wake);
CardFault FaultOf(const Failure& failure);
// The card's bytes as the text of a failure.
std::string AnswerText(const std::uint8_t* bytes, int n);

} // namespace nb
