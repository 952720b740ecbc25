#include "core/hub/caller_name_lookup.h"

#include "core/platform/worker.h"
#include "core/messages.h"

namespace nb {

WPARAM CCallerNameLookup::Start(HWND owner, const std::string& number) {
    WPARAM lookup = 0;
    {
        std::lock_guard g(state_->lock);
        lookup = ++state_->current;
        state_->done = false;
    }
    Worker worker = Worker::Start([state = state_, find = find_, owner, lookup, number] {
        Found found{number, find(number)};
        {
            std::lock_guard g(state->lock);
            if (state->current != lookup) return;
            state->found = std::move(found);
            state->done = true;
        }
        PostMessage(owner, UM_CALLER_NAME, lookup);
    });
    if (!worker.Started()) {
        // No thread to spare: the ring goes on without a name.
        std::lock_guard g(state_->lock);
        state_->found = Found{number, {}};
        state_->done = true;
        PostMessage(owner, UM_CALLER_NAME, lookup);
    }
    worker.Detach();
    return lookup;
}

bool CCallerNameLookup::Pending() const {
    std::lock_guard g(state_->lock);
    return !state_->done;
}

std::optional<CCallerNameLookup::Found> CCallerNameLookup::Take(WPARAM lookup) {
    std::lock_guard g(state_->lock);
    if (lookup != state_->current || !state_->done) return std::nullopt;
    return state_->found;
}

} // namespace nb
