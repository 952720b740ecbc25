/*
 * Carries out the window's card operations on one shared port, with transaction objects that are
 * reused from call to call. Each start first gives the transaction its owner window and then
 * starts it. A signal poll takes two steps: StartSignalPoll begins a run and returns its number,
 * and SignalPollResult reads what that run left behind.
 */
#include "core/card/live_card_link.h"

#include "core/card/line_command.h"
#include "core/card/set_volume.h"
#include "core/card/signal_history.h"
#include "core/card/status_replies.h"
#include "core/card/card_port_name.h"
#include "core/messages.h"
#include "core/platform/debug.h"

#include <unistd.h>

namespace nb {

CLiveCardLink::CLiveCardLink(CModemPort& port, Settings& settings, PortFinderConfig finder)
    : port_(port), settings_(settings), finder_(std::move(finder)), reader_(port), volume_(port),
      signal_(port), monitor_(port) {}

void CLiveCardLink::StartMessageCount(HWND owner) {
    reader_.Init(owner);
    reader_.SetCountOnly(1);
    reader_.Start();
}

void CLiveCardLink::StartVolumeQuery(HWND owner) {
    volume_.Init(owner);
    volume_.Start();
}

void CLiveCardLink::StartMonitor(HWND owner) {
    monitor_.Init(owner);
    monitor_.Start();
    monitorRunning_ = true;
}

void CLiveCardLink::StopMonitor() {
    // Cancel goes out once for each start, so a repeated stop does nothing.
    if (!monitorRunning_) return;
    monitor_.Cancel();
    monitorRunning_ = false;
}

WPARAM CLiveCardLink::StartSignalPoll(HWND owner) {
    signal_.Init(owner);
    // The number sent with the end message is also the one returned, so the owner can match the
    // two. The first poll gets 1.
    signal_.ReportTo(UM_SIGNAL_POLLED, ++polls_);
    // The run reports its end; the worker is let go at once.
    signal_.StartThread().Detach();
    return polls_;
}

CardLink::SignalPoll CLiveCardLink::SignalPollResult() {
    SignalPoll poll;
    const QueryResult result = signal_.Result();
    // Without a good result the default poll is returned and the history gets no entry.
    if (result.status != 1) return poll;
    poll.outcome = SignalPoll::Reading;
    poll.reading = SignalReading(result.text);
    TheSignalHistory().Add(poll.reading);
    return poll;
}

void CLiveCardLink::AbandonSignalPoll() {
    // Woken to leave; the port is closed at once, so no pause for it.
    signal_.link()->done = 1;
    // done is set before the event, so the woken wait already finds it.
    signal_.link()->event.Set();
    port_.Close();
}

void CLiveCardLink::SetVolume(int level) { (void)WriteVolume(level, port_); }

void CLiveCardLink::RejectCall() { QueueLineCommand(port_, "AT+CHV", std::chrono::milliseconds(50)); }

void CLiveCardLink::ClosePort() { port_.Close(); }

bool CLiveCardLink::RefindCard() {
    std::string portName;
    std::string friendly;
    // After a failed search the stored device name and port name keep their old values.
    if (!CPortFinder(finder_).FindCardNames(portName, friendly)) return false;
    settings_.DeviceName = friendly;
    CardPortName() = portName;
    return true;
}

void CLiveCardLink::WatchForCard(HWND owner) {
    // Found, and open to this user: udev may still be setting the rights.
    const auto present = [finder = finder_] {
        std::string portName;
        return CPortFinder(finder).FindPortName(portName) && ::access(portName.c_str(), R_OK | W_OK) == 0;
    };
    // The assignment destroys an earlier watch before the new one starts. Both lambdas hold
    // copies, so the watch uses no member of this object.
    watch_ = std::make_unique<CCardWatch>(present, [owner] { PostMessage(owner, UM_CARD_BACK); });
    if (!watch_->Start()) DebugOut("card watch: cannot start; the card is not watched for");
}

void CLiveCardLink::StopWatchingForCard() { watch_.reset(); }

} // namespace nb
