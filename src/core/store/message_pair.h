#pragma once
// A number and a message text (UTF-8), as a history list hands them to the
// send page through the main window (UM_SMS_RESEND, UM_SMS_FORWARD,
// UM_SMS_REPLY, forwarded as UM_SMS_COMPOSE) and as other messages carry them.
#include <string>

namespace nb {

struct MessagePair {
    std::string number;
    std::string text;
};

} // namespace nb
