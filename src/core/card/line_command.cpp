/*
 * Queues a run that ends as soon as its command is sent: it sets done without waiting, and restMs
 * hands the pause on to the queue.
 */
#include "core/card/line_command.h"

#include "core/card/at_command.h"
#include "core/card/command_queue.h"

#include <memory>

namespace nb {

int QueueLineCommand(CModemPort& port, std::string command, std::chrono::milliseconds pause) {
    auto link = std::make_shared<TransactionLink>(port);
    const int restMs = static_cast<int>(pause.count());
    Worker run = port.Queue().Submit(link, [command = std::move(command), restMs](TransactionLink& l) {
        l.Send(command);
        l.restMs = restMs;
        l.done = 1;
    });
    return run.Started() ? 1 : 0;
}

} // namespace nb
