/*
 * Keeps one failure handler for the whole process, behind a mutex, and passes failures to it or,
 * when none is set, to Alert. StoreCode decides which are reported.
 */
#include "core/store/store_error.h"

#include "core/platform/alert.h"

#include <sqlite3.h>

#include <mutex>

namespace nb {
namespace {
std::mutex& hookLock() {
    static std::mutex m;
    return m;
}
StoreFailureHandler& failureHandler() {
    static StoreFailureHandler h;
    return h;
}
} // namespace

// The low byte of an extended code is its primary code.
bool DiskFull(const StoreError& failure) { return (failure.code & 0xff) == SQLITE_FULL; }

void SetStoreFailureHandler(StoreFailureHandler handler) {
    std::lock_guard g(hookLock());
    failureHandler() = std::move(handler);
}

void ReportStoreFailure(const StoreError& error) {
    StoreFailureHandler h;
    {
        // The handler is copied under the lock and called after its release, so it may itself set
        // another handler without a deadlock.
        std::lock_guard g(hookLock());
        h = failureHandler();
    }
    if (h) h(error);
    else Alert(error.message, AlertIcon::Stop);
}

int StoreCode(const StoreError& failure, OnStoreFailure onFailure) {
    if (failure.message.empty()) return failure.code == SQLITE_NOMEM ? -2 : -1;
    if (onFailure == OnStoreFailure::Return) ReportStoreFailure(failure);
    return -1;
}

} // namespace nb
