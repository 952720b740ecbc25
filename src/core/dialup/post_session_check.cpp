#include "core/dialup/post_session_check.h"

#include "core/card/at_probe.h"
#include "core/card/sms_count_query.h"
#include "core/messages.h"

namespace nb {
namespace {

// True when the card answered "OK" within one of the attempts.
bool cardAnswers(CModemPort& port, const DialupTimings& t, const PauseFunction& pause) {
    for (int attempt = 0; attempt < t.probeAttempts; ++attempt) {
        CAtProbe probe(port);
        Worker worker = probe.StartProbe();
        if (!worker.WaitFor(t.probeWait)) {
            probe.Cancel();
            worker.Detach();
            continue;
        }
        if (probe.result() == 1) return true;
        pause(t.probeRetryPause);
    }
    return false;
}

} // namespace

void PostSessionCheck(CModemPort& port, HWND owner, const DialupTimings& t, const PauseFunction& pause) {
    if (!cardAnswers(port, t, pause)) return;
    for (int attempt = 0; attempt < t.countAttempts; ++attempt) {
        CSmsCountQuery query(port);
        Worker worker = query.StartThread();
        if (!worker.WaitFor(t.countWait)) {
            query.Cancel();
            worker.Detach();
            port.Close();
            PostMessage(owner, UM_PORT_FAILED);
            return;
        }
        if (query.count() > 0) {
            PostMessage(owner, UM_SMS_COUNT, static_cast<WPARAM>(query.count()));
            return;
        }
        if (query.count() == 0) return;
    }
}

} // namespace nb
