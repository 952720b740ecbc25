#pragma once
// Dials a number ("at+cdv" + number) and follows the call until it ends.
// Posts UM_CALL_RESULT (a CallEvent: dialling, connected, DTMF acknowledged,
// ended with the end area) or UM_WAIT_FAILED (dial).
#include "core/card/call_command.h"
#include "core/card/card_result.h"

#include <chrono>
#include <string>
#include <string_view>

namespace nb {

class CCallDialer : public CCallCommand {
public:
    static constexpr int kMaxNumber = 32;
    // No limit on waits; pause: between the card's DTMF "OK" and its report.
    static constexpr TransactionTiming kTiming{std::chrono::milliseconds(0), {},
                                               std::chrono::milliseconds(200)};
    explicit CCallDialer(CModemPort& port = TheModemPort());

    // Done when the number is taken: 1..32 characters of 0-9 * # +. Anything
    // else would not fit the command line or would change it: Refused.
    Result<bool> UseNumber(std::string_view number);
    // The same as 1 (taken) or 0.
    int SetNumber(std::string_view number) { return UseNumber(number) ? 1 : 0; }
    // Starts a call with the number set; nothing happens without one.
    void Start() override;

private:
    std::string number_;
};

// The DTMF code of a dial-pad key ('0'..'9', '*', '#'); empty for others.
std::string_view DtmfCode(char key);

} // namespace nb
