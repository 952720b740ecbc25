#pragma once
// Steps that the multi-command transactions share.
#include "core/card/reply_match.h"
#include "core/card/reply_wait.h"
#include "core/platform/window_message.h"
#include "core/message_events.h"

#include <functional>
#include <optional>

namespace nb {

using AnswerParser = std::function<std::optional<ReplyMatch>(const std::uint8_t* bytes, int n)>;

// Waits until `parse` finds its answer, then drops the buffer up to the
// answer's end. `match` holds what was found.
Wake AwaitAnswer(TransactionLink& link, ReplyWait& wait, const AnswerParser& parse, ReplyMatch& match);

// Ends a run whose wait ended without an answer: unregisters and, unless it
// was cancelled, marks it done and posts UM_TIMED_OUT or UM_WAIT_FAILED for
// the transaction `which`.
void EndOnWait(TransactionLink& link, Wake wake, Transaction which);

} // namespace nb
