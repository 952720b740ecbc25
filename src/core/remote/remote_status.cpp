/*
 * Writes the program's state as lines of text for a status request. FormatStatus puts the fields
 * in a fixed order and leaves the wording of signal and activity to two helpers, which say
 * "unknown" for values they have no word for.
 */
#include "core/remote/remote_status.h"

#include "core/card/signal_history.h"
#include "core/hub/activity_state.h"

#include <array>
#include <utility>

namespace nb {
namespace {

// Two states share the word "starting", so a word does not always lead back to one state.
constexpr std::array<std::pair<int, std::string_view>, 9> kActivityWords = {{
    {kActivitySmsSend, "sms-send"},
    {kActivitySmsRead, "sms-read"},
    {kActivityStartupCount, "starting"},
    {kActivityOutgoingCall, "outgoing-call"},
    {kActivityAnsweredCall, "answered-call"},
    {kActivityDialup, "dial-up"},
    {kActivityRinging, "ringing"},
    {kActivityVolumeQuery, "starting"},
    {kActivityIdle, "idle"},
}};

std::string SignalText(int reading) {
    if (reading < 0) return "unknown";
    // Must come before the number is printed, or kNoSignal would look like a reading. A reading of
    // 17 gives "17/31".
    if (reading == SignalHistory::kNoSignal) return "none";
    return std::to_string(reading) + "/31";
}

} // namespace

std::string_view ActivityWord(int activity) {
    for (const auto& [value, word] : kActivityWords)
        if (value == activity) return word;
    return "unknown";
}

std::string FormatStatus(const RemoteStatus& s) {
    std::string text;
    text += "card: " + std::string(s.cardUsable ? "ready" : "unusable") + "\n";
    // cardProblem counts only while the card is unusable.
    text += "ruim: " + (s.cardUsable ? std::string("ready") : s.cardProblem.empty() ? "unknown" : s.cardProblem) + "\n";
    text += "signal: " + SignalText(s.signal) + "\n";
    text += "activity: " + std::string(ActivityWord(s.activity)) + "\n";
    text += "connected: " + std::string(s.connected ? "yes" : "no") + "\n";
    text += "messages-waiting: " + std::to_string(s.messagesWaiting) + "\n";
    text += "unread: " + std::to_string(s.unread) + "\n";
    return text;
}

} // namespace nb
