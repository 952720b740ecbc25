#pragma once
// The run of a one-command transaction: clear and register, send, wait for
// the answer, unregister. The caller records its result, then marks the run
// done and reports (nothing when the run was cancelled).
#include "core/card/card_result.h"
#include "core/card/reply_wait.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace nb {

Wake RunQuery(TransactionLink& link, const TransactionTiming& timing, std::string_view command,
              const ReplyWait::Search& found);

// RunQuery for a query whose parser gives its value once the answer is
// whole: the value, the card's fault, or nothing when the run was cancelled.
template <class T>
std::optional<Result<T>> AskCard(TransactionLink& link, const TransactionTiming& timing, std::string_view command,
                                 const std::function<std::optional<T>(const std::uint8_t* bytes, int n)>& parse) {
    std::optional<T> found;
    const Wake w = RunQuery(link, timing, command, [&found, &parse](const std::uint8_t* bytes, int n) {
        found = parse(bytes, n);
        return found.has_value();
    });
    if (w == Wake::Cancelled) return std::nullopt;
    if (w == Wake::Data) return Result<T>(std::move(*found));
    return Result<T>(WaitFailure(w));
}

} // namespace nb
