#pragma once
// Rows as they are stored: an open list hears of each new or changed row of
// its table and shows it at once instead of at the next opening. Listeners
// may be called on whichever thread stored the row.
#include <functional>
#include <memory>
#include <string>

namespace nb {

using StoredRowListener = std::function<void(const std::string& table, const std::string& key)>;

// Listens while the returned handle lives.
class StoredRowSubscription {
public:
    explicit StoredRowSubscription(StoredRowListener listener);
    ~StoredRowSubscription();
    StoredRowSubscription(const StoredRowSubscription&) = delete;
    StoredRowSubscription& operator=(const StoredRowSubscription&) = delete;

private:
    std::shared_ptr<StoredRowListener> listener_;
};

// `key` is the row's key, empty for tables whose rows have none to give.
void AnnounceStoredRow(const std::string& table, const std::string& key);

} // namespace nb
