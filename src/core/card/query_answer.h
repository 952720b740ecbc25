#pragma once
// The answer of a one-command query, shared by its run and its reader:
// the run keeps it here, so a reader that gives up and lets the run go
// leaves nothing dangling.
#include "core/platform/result.h"

#include <mutex>
#include <optional>
#include <utility>

namespace nb {

template <class T>
class QueryAnswer {
public:
    // None: no run has ended since the last Clear (or it was cancelled).
    std::optional<Result<T>> Get() const {
        std::lock_guard g(lock_);
        return answer_;
    }
    void Set(std::optional<Result<T>> answer) {
        std::lock_guard g(lock_);
        answer_ = std::move(answer);
    }
    void Clear() { Set(std::nullopt); }

private:
    mutable std::mutex lock_;
    std::optional<Result<T>> answer_;
};

} // namespace nb
