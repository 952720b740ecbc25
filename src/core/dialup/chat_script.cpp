/*
 * Builds the chat text as one string, with the abort replies and the timeout first so that they
 * hold for the exchanges after them.
 */
#include "core/dialup/chat_script.h"

#include "core/dialup/pppd_log_parser.h"

namespace nb {

std::string RenderChatScript(std::string_view number) {
    std::string s =
        "ABORT \"NO CARRIER\"\n"
        "ABORT \"NO DIALTONE\"\n"
        "ABORT \"NO ANSWER\"\n"
        "ABORT \"BUSY\"\n"
        "ABORT \"ERROR\"\n"
        "TIMEOUT 30\n";
    s += "SAY \"" + std::string(kPortOpenedMarker) + "\\n\\c\"\n";
    s += "\"\" \"AT\"\n";
    // The number goes between the quotes unescaped, so a quote in it would break the script.
    s += "OK \"ATD" + std::string(number) + "\"\n";
    s += "CONNECT \"\"\n";
    return s;
}

} // namespace nb
