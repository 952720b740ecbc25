/*
 * Asks the card for its volume level in a queued run and reports the outcome to the owner by
 * message. The level lives in a shared atomic, so the run can store it without touching the object
 * that started it.
 */
#include "core/card/volume_query.h"

#include "core/card/query_run.h"
#include "core/card/status_replies.h"
#include "core/message_events.h"
#include "core/messages.h"

namespace nb {

CVolumeQuery::CVolumeQuery(CModemPort& port) : CTimedCommand(port, kTiming) {}

void CVolumeQuery::Start() {
    startRun([volume = volume_, timing = timing_](TransactionLink& link) {
        int level = 0;
        const Wake w = RunQuery(link, timing, "AT+VOL?", [&level](const std::uint8_t* bytes, int n) {
            return ParseVolAnswer(bytes, n, level);
        });
        if (w == Wake::Cancelled) return;
        // Stored before the message is posted, so a handler that calls volume() sees this level; a
        // failed query keeps the previous one.
        if (w == Wake::Data) volume->store(level);
        link.done = 1;
        if (w == Wake::Data) PostMessage(link.owner, UM_VOLUME, 0, level);
        else PostEvent(link.owner, UM_TIMED_OUT, TransactionEndEvent{Transaction::VolumeQuery});
    });
}

} // namespace nb
