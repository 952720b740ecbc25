/*
 * Sets the PIN for one check and clears it again, whatever the result.
 */
#include "gui/shell/card_pin.h"

namespace nb {

int CCardPin::VerifyPin(const std::string& pin) {
    command_.SetPin(pin);
    const int result = command_.VerifyPin();
    command_.ClearPin();
    return result;
}

} // namespace nb
