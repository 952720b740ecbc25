/*
 * Runs one thread that pauses, asks for the connection's status, and ends after posting a single
 * UM_NET_LOST when the connection is lost. Start and Stop reach that thread through the Shared
 * block, whose mutex guards the stop flag.
 */
#include "core/dialup/connection_monitor.h"

#include "core/dialup/remote_access.h"
#include "core/messages.h"

#include <pthread.h>

namespace nb {

void CConnectionMonitor::Start(CRemoteAccess& ras, HRASCONN connection, HWND page,
                               std::chrono::milliseconds interval) {
    // Assigning to a std::thread that is still joinable terminates the program, so an earlier
    // watch is ended first.
    Stop();
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread([&ras, connection, page, interval, shared = shared_] {
        pthread_setname_np(pthread_self(), "ConnectionMon");
        for (;;) {
            {
                std::unique_lock g(shared->lock);
                // The stop flag cuts the pause short: a hang-up never waits for it.
                if (shared->wake.wait_for(g, interval, [&] { return shared->stop; })) return;
            }
            const Result<ConnectStatus> now = ras.ConnectionStatus(connection);
            if (!now) {
                PostEvent(page, UM_NET_LOST, NetLostEvent{NetLoss::StatusFailed});
                return;
            }
            if (now.value().state == RASCS_Disconnected) {
                PostEvent(page, UM_NET_LOST, NetLostEvent{NetLoss::Disconnected});
                return;
            }
        }
    });
}

// May be called with nothing running, or twice in a row: an empty shared_ and a thread that is not
// joinable are passed over.
void CConnectionMonitor::Stop() {
    if (shared_) {
        std::lock_guard g(shared_->lock);
        shared_->stop = true;
        shared_->wake.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    shared_.reset();
}

} // namespace nb
