#include "core/dialup/port_return.h"

#include "core/dialup/post_session_check.h"
#include "core/messages.h"

#include <algorithm>
#include <thread>

namespace nb {
namespace {

constexpr std::chrono::milliseconds kStopLook{20};

// False when the owner asked the worker to stop meanwhile.
bool pauseFor(const PortReturn& job, std::chrono::milliseconds d) {
    const auto end = std::chrono::steady_clock::now() + d;
    while (!*job.stop) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kStopLook, left));
    }
    return false;
}

enum class Reopen { Opened, Failed, Stopped };

Reopen reopen(const PortReturn& job) {
    for (int attempt = 0; attempt < job.timings.reopenAttempts; ++attempt) {
        if (job.port->Reopen(job.portPath) == 1) return Reopen::Opened;
        if (!pauseFor(job, job.timings.reopenRetry)) return Reopen::Stopped;
    }
    return Reopen::Failed;
}

} // namespace

Worker StartPortReturn(PortReturn job) {
    return Worker::Start([job = std::move(job)] {
        if (!pauseFor(job, job.timings.failurePause)) return;
        const Reopen back = reopen(job);
        if (back == Reopen::Stopped) return;
        if (back == Reopen::Failed) {
            PostMessage(job.session, UM_PORT_BACK, kPortLostForGood);
            return;
        }
        PostMessage(job.session, UM_PORT_BACK, kPortReopened);
        PostSessionCheck(*job.port, job.owner, job.timings,
                         [&job](std::chrono::milliseconds d) { pauseFor(job, d); });
        PostMessage(job.session, UM_PORT_BACK, kPortReturned);
    });
}

} // namespace nb
