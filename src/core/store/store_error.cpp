#include "core/store/store_error.h"

#include "core/platform/alert.h"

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

void SetStoreFailureHandler(StoreFailureHandler handler) {
    std::lock_guard g(hookLock());
    failureHandler() = std::move(handler);
}

void ReportStoreFailure(const StoreError& error) {
    StoreFailureHandler h;
    {
        std::lock_guard g(hookLock());
        h = failureHandler();
    }
    if (h) h(error);
    else Alert(error.message, AlertIcon::Stop);
}

} // namespace nb
