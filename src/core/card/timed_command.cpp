#include "core/card/timed_command.h"

namespace nb {

void CTimedCommand::startRun(std::function<void(TransactionLink&)> body) {
    if (link_.use_count() > 1) {
        // A worker of an earlier run (given up on, not ended yet) still
        // holds the link: it keeps it, and this run gets a fresh one.
        link_->done = 1;
        link_->event.Set();
        auto fresh = std::make_shared<TransactionLink>(*link_->port);
        fresh->owner = link_->owner;
        link_ = std::move(fresh);
    }
    link_->done = 0;
    worker_ = Worker::Start([link = link_, body = std::move(body)] { body(*link); });
    if (!worker_.Started()) link_->done = 1;
}

} // namespace nb
