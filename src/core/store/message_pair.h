#pragma once
// A number and a message text that a history list hands to the send page
// through the main window (UM_SMS_RESEND, UM_SMS_FORWARD, UM_SMS_REPLY with
// lParam = its address, forwarded as UM_SMS_COMPOSE). It lives in the list
// window, which outlives the request; the page copies both texts (UTF-8).
#include <string>

namespace nb {

struct MessagePair {
    std::string number;
    std::string text;
};

} // namespace nb
