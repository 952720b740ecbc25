#pragma once
// The card entry: the phone-book entry named by the EntryName setting,
// written in the shape the carrier's packet-data service needs, found again
// before the dial-up page is shown, and the clean-up of a card connection
// an earlier run left up. Writing and finding the entry touch only files,
// so a worker may do them; the caller tells the user what they found.
#include "core/dialup/entry_book.h"
#include "core/dialup/remote_access.h"
#include "core/platform/alert.h"

#include <functional>
#include <string>
#include <string_view>

namespace nb {

// How the card's modem is recognised among devices (a substring).
inline constexpr std::string_view kCardModemName = "LUMO CDMA2000 1x Voice Fax Modem";
inline constexpr std::uint32_t kCardEntryOptions = 0x38010218;

struct CardEntrySettings {
    std::string entryName;    // EntryName
    std::string userName;     // UserName
    std::string deviceType;   // DeviceType
    std::string deviceName;   // DeviceName, as found at start-up
    std::string devicePath;   // the card's port, as found at start-up
};

// 1 when the entry was created or rewritten (its account with `password`), 0 otherwise.
int PrepareCardEntry(CEntryBook& book, const CardEntrySettings& settings, const std::string& password);
int CreateCardEntry(CEntryBook& book, const CardEntrySettings& settings, const std::string& password);
int UpdateCardEntry(CEntryBook& book, const CardEntrySettings& settings, const std::string& password);

enum class CardEntrySearch {
    Found,         // `entryName` holds the entry's name
    NotFound,      // the user was told; the port may need finding again
    CloseProgram,  // the user was told; the main window closes
};
struct CardEntryCheck {
    CardEntrySearch search = CardEntrySearch::NotFound;
    std::string entryName;  // when Found
    // What the user is told; empty: nothing.
    std::string alert;
    AlertIcon icon = AlertIcon::Stop;
};
// Writes the entry, then looks for it among the book's entries.
CardEntryCheck CheckCardEntry(CEntryBook& book, const CardEntrySettings& settings, const std::string& password);

// 1 done (a leftover card connection, if any, is being hung up, and the
// dial files dead runs left are gone); -1 the
// connections could not be listed: the user was told, and the program
// ends with exit code -1. `hungUp`, when given, names the connection being
// hung up, or kNoConnection: the card's port is free once it has gone.
int ClearLeftoverConnections(CRemoteAccess& ras, HRASCONN* hungUp = nullptr);

} // namespace nb
