/*
 * Carries card faults through the generic Failure by casting the enum to its integer code and
 * back.
 */
#include "core/card/card_result.h"

namespace nb {

Failure CardFailure(CardFault fault, std::string answer) { return {static_cast<int>(fault), std::move(answer)}; }

// Any wake other than TimedOut, Cancelled included, becomes WaitFailed.
Failure WaitFailure(Wake wake) {
    return CardFailure(wake == Wake::TimedOut ? CardFault::NoAnswer : CardFault::WaitFailed);
}

CardFault FaultOf(const Failure& failure) { return static_cast<CardFault>(failure.code); }

std::string AnswerText(const std::uint8_t* bytes, int n) {
    return n > 0 ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)) : std::string();
}

} // namespace nb
