/*
 * Keeps one process-wide handler behind a mutex. An alert copies it under the lock and calls the
 * copy once the lock is released, so a handler may itself raise an alert or install another
 * handler.
 */
#include "core/platform/alert.h"

#include "core/platform/debug.h"

#include <mutex>

namespace nb {
namespace {
std::mutex& handlerLock() {
    static std::mutex m;
    return m;
}
AlertHandler& handler() {
    static AlertHandler h;
    return h;
}
} // namespace

void SetAlertHandler(AlertHandler h) {
    std::lock_guard g(handlerLock());
    handler() = std::move(h);
}

void Alert(const std::string& text, AlertIcon icon) {
    AlertHandler h;
    {
        std::lock_guard g(handlerLock());
        h = handler();
    }
    if (h) h(text, icon);
    else DebugOut("alert: " + text);
}

} // namespace nb
