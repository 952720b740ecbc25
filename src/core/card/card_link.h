#pragma once
// The main window's own operations on the card: the start-up count and
// volume query, the signal poll, the volume setting, rejecting a call, and
// ending the monitor and the port, and watching for a pulled card. The live link runs the transactions;
// tests put a fake in its place.
#include "core/platform/window_message.h"

namespace nb {

class CardLink {
public:
    virtual ~CardLink() = default;

    // Count-only message read; answers UM_SMS_READ (the count) to `owner`.
    virtual void StartMessageCount(HWND owner) = 0;
    // Answers UM_VOLUME (0, level) or UM_TIMED_OUT (volume query) to `owner`.
    virtual void StartVolumeQuery(HWND owner) = 0;
    // Starts the unsolicited-event monitor for `owner`.
    virtual void StartMonitor(HWND owner) = 0;
    virtual void StopMonitor() = 0;

    struct SignalPoll {
        enum Outcome { Reading, NoReading, Overran } outcome = NoReading;
        int reading = 0;  // with Reading; recorded in the signal history
    };
    // Starts a signal query; it answers UM_SIGNAL_POLLED (poll, status) to
    // `owner` unless it is abandoned first. Returns the poll's number.
    virtual WPARAM StartSignalPoll(HWND owner) = 0;
    // After UM_SIGNAL_POLLED: what the poll found (never Overran).
    virtual SignalPoll SignalPollResult() = 0;
    // The poll outlived its limit, which means the line is gone: it is
    // cancelled and the port closed.
    virtual void AbandonSignalPoll() = 0;

    virtual void SetVolume(int level) = 0;
    // "AT+CHV" in its turn on the port's queue, no reply awaited.
    virtual void RejectCall() = 0;
    virtual void ClosePort() = 0;
    // Looks for the card's modem again; true when found (and recorded).
    virtual bool RefindCard() = 0;
    // After the port failed: UM_CARD_BACK goes to `owner` once the card's
    // port is there again, and the watch ends.
    virtual void WatchForCard(HWND owner) = 0;
    virtual void StopWatchingForCard() = 0;
};

} // namespace nb
