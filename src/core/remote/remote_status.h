#pragma once
// What `nb3150 --status` prints: one "key: value" line each for the card,
// the RUIM, the signal, the activity, the data connection, the messages
// waiting on the card and the received messages not read yet.
#include <string>
#include <string_view>

namespace nb {

struct RemoteStatus {
    bool cardUsable = false;
    std::string cardProblem;  // the home screen's text when the card is not usable
    int signal = -1;          // the last +CSQ reading; -1 before the first
    int activity = 10;        // the main window's activity state
    bool connected = false;
    int messagesWaiting = 0;
    int unread = 0;           // received messages not shown yet
};

std::string FormatStatus(const RemoteStatus& status);
// "idle", "outgoing-call", ...
std::string_view ActivityWord(int activity);

} // namespace nb
