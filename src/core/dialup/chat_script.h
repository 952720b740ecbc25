#pragma once
// The script Debian's chat runs as pppd's connect script: wake the card
// with "AT", dial, wait for CONNECT. It goes to a private file, never on a
// command line.
#include <string>
#include <string_view>

namespace nb {

// `number` must be a dial number (IsDialNumber).
std::string RenderChatScript(std::string_view number);

} // namespace nb
