#include "core/card/pin_command.h"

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
template <class Parse>
int parseSettled(TransactionLink& link, std::chrono::milliseconds settle, Parse parse) {
    std::this_thread::sleep_for(settle);
    std::vector<std::uint8_t> bytes;
    const int n = link.buffer.Snapshot(bytes);
    return parse(bytes.data(), n);
}

// Runs `step` on the port's queue and waits for it; its result, or -1 when
// it could not be queued.
int runStep(const std::shared_ptr<TransactionLink>& link, std::function<int(TransactionLink&)> step) {
    auto result = std::make_shared<int>(-1);
    Worker run = link->port->Queue().Submit(link, [result, step = std::move(step)](TransactionLink& l) {
        *result = step(l);
        l.done = 1;
    });
    if (!run.Started()) return -1;
    run.Join();
    return *result;
}

} // namespace

CPinCommand::CPinCommand(CModemPort& port) : CAtCommand(port) {}

CPinCommand::~CPinCommand() { wipe(pin_); }

void CPinCommand::SetPin(std::string pin) {
    wipe(pin_);
    pin_ = std::move(pin);
}

void CPinCommand::ClearPin() { wipe(pin_); }

int CPinCommand::VerifyPin() {
    if (!usablePin(pin_)) return -3;
    auto command = std::make_shared<std::string>("AT+RLOCK=1," + pin_);
    const int result = runStep(link_, [command, timing = timing_](TransactionLink& link) {
        link.buffer.Clear();
        link.Register();
        link.Send(*command);
        wipe(*command);
        int verified = -1;
        if (link.Wait(timing.wait) != WaitResult::TimedOut)
            verified = parseSettled(link, timing.settle,
                                    [](const std::uint8_t* b, int n) { return IsPinAccepted(b, n) ? 1 : -3; });
        link.Unregister();
        return verified;
    });
    wipe(*command);
    return result;
}

int CPinCommand::QueryPinAttempts() {
    return runStep(link_, [timing = timing_](TransactionLink& link) {
        link.buffer.Clear();
        link.Register();
        link.Send("AT+RLOCK=0");
        int result;
        switch (link.Wait(timing.wait)) {
        case WaitResult::TimedOut: result = -1; break;
        case WaitResult::Failed: result = -2; break;
        default: result = parseSettled(link, timing.settle, ParsePinAttempts);
        }
        link.Unregister();
        return result;
    });
}

} // namespace nb
