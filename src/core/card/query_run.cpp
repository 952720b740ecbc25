/*
 * Carries one command from an emptied buffer to its answer.
 */
#include "core/card/query_run.h"

namespace nb {

Wake RunQuery(TransactionLink& link, const TransactionTiming& timing, std::string_view command,
              const ReplyWait::Search& found) {
    link.buffer.Clear();
    link.Register();
    // The overall limit starts here, so the pause after sending counts against it.
    ReplyWait wait(link, timing);
    link.Send(command);
    Wake w = wait.Pause(timing.pause) ? wait.Until(found) : Wake::Cancelled;
    link.Unregister();
    return w;
}

} // namespace nb
