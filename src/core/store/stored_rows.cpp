#include "core/store/stored_rows.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace nb {
namespace {

struct Listeners {
    std::mutex lock;
    std::vector<std::weak_ptr<StoredRowListener>> all;
};

Listeners& listeners() {
    static Listeners l;
    return l;
}

} // namespace

StoredRowSubscription::StoredRowSubscription(StoredRowListener listener)
    : listener_(std::make_shared<StoredRowListener>(std::move(listener))) {
    std::lock_guard guard(listeners().lock);
    listeners().all.push_back(listener_);
}

StoredRowSubscription::~StoredRowSubscription() {
    std::lock_guard guard(listeners().lock);
    auto& all = listeners().all;
    std::erase_if(all, [this](const std::weak_ptr<StoredRowListener>& l) {
        const auto held = l.lock();
        return !held || held == listener_;
    });
}

void AnnounceStoredRow(const std::string& table, const std::string& key) {
    std::vector<std::shared_ptr<StoredRowListener>> now;
    {
        std::lock_guard guard(listeners().lock);
        for (const auto& l : listeners().all)
            if (auto held = l.lock()) now.push_back(std::move(held));
    }
    // Outside the lock: a listener may open or close a list.
    for (const auto& l : now) (*l)(table, key);
}

} // namespace nb
