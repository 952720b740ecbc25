#pragma once
// Waiting for a connection that is being hung up to go, on the window
// thread's own pace: its status is asked again after each pause until the
// dial-up layer answers that it is gone, or until a bound has passed
// (pppd that does not end even on SIGKILL), and then the caller goes on.
#include "core/dialup/remote_access.h"
#include "core/platform/later_steps.h"

#include <chrono>
#include <functional>

namespace nb {

struct GoneWait {
    std::chrono::steady_clock::time_point end;
    std::chrono::milliseconds pause;
};

// `gone` runs through `steps` (or at once when the connection is already
// gone); never before it has gone or `wait.end` has passed.
void AwaitConnectionGone(CRemoteAccess& ras, HRASCONN connection, LaterSteps& steps, GoneWait wait,
                         std::function<void()> gone);

} // namespace nb
