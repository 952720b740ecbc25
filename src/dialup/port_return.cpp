#include "dialup/port_return.h"

#include "dialup/post_session_check.h"
#include "shell/messages.h"

#include <thread>

namespace nb {
namespace {

void pauseFor(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }

bool reopen(const PortReturn& job) {
    for (int attempt = 0; attempt < job.timings.reopenAttempts; ++attempt) {
        if (job.port->Open(job.portPath) == 1) return true;
        pauseFor(job.timings.reopenRetry);
    }
    return false;
}

} // namespace

Worker StartPortReturn(PortReturn job) {
    return Worker::Start([job = std::move(job)] {
        pauseFor(job.timings.failurePause);
        if (!reopen(job)) {
            PostMessage(job.session, UM_PORT_BACK, kPortLostForGood);
            return;
        }
        PostMessage(job.session, UM_PORT_BACK, kPortReopened);
        PostSessionCheck(*job.port, job.owner, job.timings, pauseFor);
        PostMessage(job.session, UM_PORT_BACK, kPortReturned);
    });
}

} // namespace nb
