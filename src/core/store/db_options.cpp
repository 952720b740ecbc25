/*
 * Keeps the lock wait in one atomic, so threads can change it mid-run.
 */
#include "core/store/db_options.h"

#include <atomic>

namespace nb {
namespace {
std::atomic<int> busyTimeoutMs{kDefaultBusyTimeoutMs};
}

void SetBusyTimeoutMs(int ms) { busyTimeoutMs = ms; }
int BusyTimeoutMs() { return busyTimeoutMs; }

} // namespace nb
