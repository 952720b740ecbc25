#pragma once
// The card's port as found at start-up (or again when the dial-up page
// could not find the card's modem); the dial-up session reopens it.
#include <string>

namespace nb {

std::string& CardPortName();

} // namespace nb
