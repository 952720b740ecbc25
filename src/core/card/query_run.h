#pragma once
// The run of a one-command transaction: clear and register, send, wait for
// the answer, unregister. The caller records its result, then marks the run
// done and reports (nothing when the run was cancelled).
#include "core/card/reply_wait.h"

#include <string_view>

namespace nb {

Wake RunQuery(TransactionLink& link, const TransactionTiming& timing, std::string_view command,
              const ReplyWait::Search& found);

} // namespace nb
