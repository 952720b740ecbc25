#pragma once
// Turns the name of a clicked skin object into the command it stands for.
#include <QString>

namespace nb::ui {

// The first of "SMS_GET", "SMS_SEND", "PHONE_CALL", "NET", "PHONE_RECEPT",
// "PHONE_HANGUP", "M_OPEN", "M_CLOSE", "BOOK", "SETUP", "help", "v_up",
// "v_down", "option" that occurs anywhere in the name; empty for none.
QString SkinCommandFor(const QString& objectName);

} // namespace nb::ui
