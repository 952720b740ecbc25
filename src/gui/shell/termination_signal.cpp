/*
 * Turns a signal into an ordinary call on the event loop: the signal handler writes one byte to a
 * pipe, and a notifier on the pipe's read end empties it and runs the callback.
 */
#include "gui/shell/termination_signal.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nb {
namespace {

int wakePipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void wakeOnSignal(int) {
    const char byte = 1;
    // write() may be called in a signal handler, Qt may not. A full pipe loses nothing, as its
    // bytes already wake the loop.
    [[maybe_unused]] const auto n = write(wakePipe[1], &byte, 1);
}

} // namespace

CTerminationSignal::CTerminationSignal(std::function<void()> handler) : onSignal_(std::move(handler)) {
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        if (onSignal_) onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = wakeOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

CTerminationSignal::~CTerminationSignal() {
    // Default actions return before the pipe closes, so later signals don't write to it.
    for (int s : kSignals) std::signal(s, SIG_DFL);
    delete notifier_;
    if (wakePipe[0] >= 0) {
        close(wakePipe[0]);
        close(wakePipe[1]);
        wakePipe[0] = wakePipe[1] = -1;
    }
}

} // namespace nb
