#pragma once
// The two binary forms a message takes on the line: the record the card
// hands over for at+smsr, and the block the program writes after AT+SMSG=1.
#include "card_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace nb::cardsim {

// Starts both the record and the block.
inline constexpr char kBel = 0x07;

// The record's bytes from BEL through the closing OK line. Nothing when the
// message cannot be held (number not 1..13 characters, body over 255 bytes,
// text the coding cannot express, time stamp shorter than 12 digits).
std::optional<std::string> EncodeRecord(const StoredMessage& m);

// Takes whatever arrived; fields that are missing come back empty.
SentMessage DecodeSendBlock(std::string_view block);

} // namespace nb::cardsim
