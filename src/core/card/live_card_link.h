/*
 * Holds the transactions the main window uses again and again on one port, with the state that
 * must outlast a single call.
 */
#pragma once
// The main window's card operations on the real port and transactions.
#include "core/card/modem_port.h"
#include "core/card/port_finder.h"
#include "core/card/signal_query.h"
#include "core/card/sms_reader.h"
#include "core/card/volume_query.h"
#include "core/card/card_link.h"
#include "core/card/event_monitor.h"
#include "core/settings/settings_store.h"
#include "core/card/card_watch.h"

#include <memory>

namespace nb {

class CLiveCardLink final : public CardLink {
public:
    CLiveCardLink(CModemPort& port, Settings& settings, PortFinderConfig finder);

    void StartMessageCount(HWND owner) override;
    void StartVolumeQuery(HWND owner) override;
    void StartMonitor(HWND owner) override;
    void StopMonitor() override;
    WPARAM StartSignalPoll(HWND owner) override;
    SignalPoll SignalPollResult() override;
    void AbandonSignalPoll() override;
    void SetVolume(int level) override;
    void RejectCall() override;
    void ClosePort() override;
    bool RefindCard() override;
    void WatchForCard(HWND owner) override;
    void StopWatchingForCard() override;

private:
    // The port and the settings are only referred to here, so both must outlive this object.
    CModemPort& port_;
    Settings& settings_;
    PortFinderConfig finder_;
    CSmsReader reader_;
    CVolumeQuery volume_;
    CSignalQuery signal_;
    CEventMonitor monitor_;
    // Null while no watch is set; resetting it is how a watch is ended.
    std::unique_ptr<CCardWatch> watch_;
    bool monitorRunning_ = false;
    // Number of the signal poll started last, 0 before the first.
    WPARAM polls_ = 0;
};

} // namespace nb
