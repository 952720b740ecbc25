#include "core/card/sms_count_query.h"

#include "core/card/query_run.h"
#include "core/card/sms_replies.h"

namespace nb {

CSmsCountQuery::CSmsCountQuery(CModemPort& port) : CTimedCommand(port, kTiming) {}

Worker CSmsCountQuery::StartThread() {
    count_->store(0);
    startRun([count = count_, timing = timing_](TransactionLink& link) {
        int parsed = 0;
        const Wake w = RunQuery(link, timing, "AT+SMSC?", [&parsed](const std::uint8_t* bytes, int n) {
            const auto m = ParseSmscAnswer(bytes, n);
            if (m) parsed = m->value;
            return m.has_value();
        });
        if (w == Wake::Cancelled) return;
        count->store(w == Wake::Data ? parsed : -1);
        link.done = 1;
    });
    return std::move(worker_);
}

} // namespace nb
