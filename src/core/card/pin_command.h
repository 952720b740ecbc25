#pragma once
// The RUIM PIN commands. Each takes its turn on the port's queue and the
// caller waits for it. The PIN is never written to the debug channel or
// kept after a run.
#include "core/card/at_command.h"
#include "core/platform/result.h"

#include <chrono>
#include <string>

namespace nb {

class CPinCommand : public CAtCommand {
public:
    struct Timing {
        std::chrono::milliseconds wait{10000};   // for the first chunk of the answer
        std::chrono::milliseconds settle{2000};  // for the rest of it to arrive
    };
    explicit CPinCommand(CModemPort& port = TheModemPort());
    ~CPinCommand() override;

    void Start() override {}
    void Cancel() override {}
    void SetTiming(const Timing& timing) { timing_ = timing; }

    void SetPin(std::string pin);
    void ClearPin();

    // Accepted, or the card's failure (card_result.h): Unexpected with its
    // answer, also for a PIN that is not 4..8 digits, which is never sent.
    Result<bool> Verify();
    // Attempts left (0 or more), or the card's failure.
    Result<int> PinAttempts();
    // The integer forms: 1 accepted (attempts left), -1 no answer in time,
    // -2 the wait failed, -3 an answer but not the acceptance (not readable).
    int VerifyPin();
    int QueryPinAttempts();

private:
    Timing timing_;
    std::string pin_;
};

} // namespace nb
