/*
 * Polls a connection's status without blocking: each call asks once, then either books the next
 * call through LaterSteps or runs the callback.
 */
#include "core/dialup/connection_gone.h"

#include "core/platform/debug.h"

namespace nb {

void AwaitConnectionGone(CRemoteAccess& ras, HRASCONN connection, LaterSteps& steps, GoneWait wait,
                         std::function<void()> gone) {
    const Result<ConnectStatus> now = ras.ConnectionStatus(connection);
    // Only kRasInvalidHandle counts as gone; a status, or another failure, leads to another try.
    if (now || now.failure().code != kRasInvalidHandle) {
        if (std::chrono::steady_clock::now() < wait.end) {
            // ras and steps are held by reference, so both must outlive the pending step.
            steps.After(wait.pause, [&ras, connection, &steps, wait, gone = std::move(gone)]() mutable {
                AwaitConnectionGone(ras, connection, steps, wait, std::move(gone));
            });
            return;
        }
        DebugOut("dial-up: the connection did not go within the bound; going on without it");
    }
    gone();
}

} // namespace nb
