#include "core/card/pin_command.h"

#include "core/card/card_result.h"
#include "core/card/command_queue.h"
#include "core/card/pin_replies.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace nb {
namespace {

// A PIN or PUK is 4 to 8 digits; anything else would change the command line.
bool usablePin(const std::string& pin) {
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void wipe(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

// The card answers in pieces; after the first one, give the rest time.
struct Answer {
    std::vector<std::uint8_t> bytes;  // with the snapshot's closing NUL
    int n = 0;
};
Answer settledAnswer(TransactionLink& link, std::chrono::milliseconds settle) {
    std::this_thread::sleep_for(settle);
    Answer answer;
    answer.n = link.buffer.Snapshot(answer.bytes);
    return answer;
}

// Runs `step` on the port's queue and waits for it; its result, or no
// answer when it could not be queued.
template <class T>
Result<T> runStep(const std::shared_ptr<TransactionLink>& link, std::function<Result<T>(TransactionLink&)> step) {
    auto result = std::make_shared<Result<T>>(CardFailure(CardFault::NoAnswer));
    Worker run = link->port->Queue().Submit(link, [result, step = std::move(step)](TransactionLink& l) {
        *result = step(l);
        l.done = 1;
    });
    if (!run.Started()) return CardFailure(CardFault::NoAnswer);
    run.Join();
    return *result;
}

// The integer forms' code: -1 no answer, -2 the wait failed, -3 another answer.
int pinCode(const Failure& failure) { return -static_cast<int>(FaultOf(failure)); }

} // namespace

CPinCommand::CPinCommand(CModemPort& port) : CAtCommand(port) {}

CPinCommand::~CPinCommand() { wipe(pin_); }

void CPinCommand::SetPin(std::string pin) {
    wipe(pin_);
    pin_ = std::move(pin);
}

void CPinCommand::ClearPin() { wipe(pin_); }

Result<bool> CPinCommand::Verify() {
    if (!usablePin(pin_)) return CardFailure(CardFault::Unexpected);
    auto command = std::make_shared<std::string>("AT+RLOCK=1," + pin_);
    Result<bool> result = runStep<bool>(link_, [command, timing = timing_](TransactionLink& link) {
        link.buffer.Clear();
        link.Register();
        link.Send(*command);
        wipe(*command);
        // The refusal's text is not kept: a card that echoes would hand the PIN back.
        Result<bool> verified = CardFailure(CardFault::NoAnswer);
        if (link.Wait(timing.wait) != WaitResult::TimedOut) {
            const Answer answer = settledAnswer(link, timing.settle);
            if (IsPinAccepted(answer.bytes.data(), answer.n)) verified = true;
            else verified = CardFailure(CardFault::Unexpected);
        }
        link.Unregister();
        return verified;
    });
    wipe(*command);
    return result;
}

Result<int> CPinCommand::PinAttempts() {
    return runStep<int>(link_, [timing = timing_](TransactionLink& link) {
        link.buffer.Clear();
        link.Register();
        link.Send("AT+RLOCK=0");
        Result<int> result = CardFailure(CardFault::NoAnswer);
        switch (link.Wait(timing.wait)) {
        case WaitResult::TimedOut: break;
        case WaitResult::Failed: result = CardFailure(CardFault::WaitFailed); break;
        default: {
            const Answer answer = settledAnswer(link, timing.settle);
            const int left = ParsePinAttempts(answer.bytes.data(), answer.n);
            if (left >= 0) result = left;
            else result = CardFailure(CardFault::Unexpected, AnswerText(answer.bytes.data(), answer.n));
        }
        }
        link.Unregister();
        return result;
    });
}

int CPinCommand::VerifyPin() {
    const Result<bool> accepted = Verify();
    return accepted ? 1 : pinCode(accepted.failure());
}

int CPinCommand::QueryPinAttempts() {
    const Result<int> left = PinAttempts();
    return left ? left.value() : pinCode(left.failure());
}

} // namespace nb
