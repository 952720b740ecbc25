#include "core/card/timed_command.h"

#include "core/card/command_queue.h"

namespace nb {

void CTimedCommand::startRun(std::function<void(TransactionLink&)> body) {
    if (link_.use_count() > 1) {
        // An earlier run (given up on, not ended yet, or still waiting for
        // its turn) holds the link: it keeps it, and this run gets a fresh one.
        link_->done = 1;
        link_->event.Set();
        auto fresh = std::make_shared<TransactionLink>(*link_->port);
        fresh->owner = link_->owner;
        fresh->interject = link_->interject;
        link_ = std::move(fresh);
    }
    worker_ = link_->port->Queue().Submit(link_, std::move(body));
}

} // namespace nb
