/*
 * Wraps each step with a weak reference to the token its owner holds at that moment. Cancel
 * replaces the token, so steps wrapped around the old one still reach the dispatcher but do
 * nothing.
 */
#include "core/platform/later_steps.h"

namespace nb {

std::function<void()> LaterSteps::guarded(std::weak_ptr<char> alive, std::function<void()> step) {
    return [alive = std::move(alive), step = std::move(step)] {
        if (alive.lock()) step();
    };
}

void LaterSteps::After(std::chrono::milliseconds delay, std::function<void()> step) {
    dispatcher_->PostAfter(delay, guarded(alive_, std::move(step)));
}

void LaterSteps::Poster::operator()(std::function<void()> step) const {
    dispatcher_->Post(guarded(alive_, std::move(step)));
}

} // namespace nb
