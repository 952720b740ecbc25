#pragma once
// The phone-book name of a ringing caller, looked up on the store's worker
// after the store work handed over before it: a store that is locked or
// failing holds up only the name, never the ring. The answer comes back to
// the window as UM_CALLER_NAME with a CallerNameEvent. Used on the window's
// thread only.
#include "core/message_events.h"
#include "core/platform/window_message.h"
#include "core/store/store_worker.h"

#include <cstdint>
#include <functional>
#include <string>

namespace nb {

class CCallerNameLookup {
public:
    // Runs on the store's worker; empty: not in the phone book, or the store failed.
    using Find = std::function<std::string(const std::string& number)>;
    explicit CCallerNameLookup(Find find, CStoreWorker& worker = StoreWorker())
        : find_(std::move(find)), worker_(worker) {}

    // Forgets any lookup still running and starts one for `number`.
    void Start(HWND owner, const std::string& number);
    bool Pending() const { return pending_; }
    // True when `answer` is that of the latest lookup; an earlier one is stale.
    bool Take(const CallerNameEvent& answer);

private:
    Find find_;
    CStoreWorker& worker_;
    std::uint64_t current_ = 0;
    bool pending_ = false;
};

} // namespace nb
