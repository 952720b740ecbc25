#pragma once
// The PIN dialog's two card commands on the real port.
#include "core/card/pin_command.h"
#include "gui/pages/pin_dlg.h"

namespace nb {

class CCardPin final : public PinCard {
public:
    explicit CCardPin(CModemPort& port) : command_(port) {}

    int VerifyPin(const std::string& pin) override;
    int QueryPinAttempts() override { return command_.QueryPinAttempts(); }

private:
    CPinCommand command_;
};

} // namespace nb
