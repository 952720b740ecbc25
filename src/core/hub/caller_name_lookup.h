#pragma once
// The phone-book name of a ringing caller, looked up on a worker: a store
// that is locked or failing holds up only the name, never the ring. The
// worker keeps its answer in shared state and posts UM_CALLER_NAME (lookup
// number) to the window, which takes the answer by that number.
#include "core/platform/window_message.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace nb {

class CCallerNameLookup {
public:
    using Find = std::function<std::string(const std::string& number)>;
    explicit CCallerNameLookup(Find find) : find_(std::move(find)) {}

    // Forgets any lookup still running and starts one for `number`.
    WPARAM Start(HWND owner, const std::string& number);
    bool Pending() const;

    struct Found {
        std::string number;
        std::string name;  // empty: not in the phone book, or the store failed
    };
    // The answer of lookup `lookup`; nothing for an earlier one.
    std::optional<Found> Take(WPARAM lookup);

private:
    struct State {
        mutable std::mutex lock;
        WPARAM current = 0;
        bool done = true;
        Found found;
    };
    Find find_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace nb
