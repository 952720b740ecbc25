/*
 * Hands each text to the installed sink or, without one, to stderr if the environment variable
 * allows it, adding a line end where it is missing.
 */
#include "core/platform/debug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace nb {
namespace {
std::mutex& sinkLock() {
    static std::mutex m;
    return m;
}
DebugSink& sink() {
    static DebugSink s;
    return s;
}
} // namespace

bool DebugEnabled() {
    // Evaluated at the first call only; later changes to the environment have no effect.
    static const bool on = [] {
        const char* v = std::getenv("NB3150_DEBUG");
        return v && std::strcmp(v, "1") == 0;
    }();
    return on;
}

void DebugOut(std::string_view text) {
    // Held while the sink runs, so a sink must not call DebugOut or SetDebugSink itself: the mutex
    // is not recursive.
    std::lock_guard g(sinkLock());
    if (sink()) {
        sink()(text);
        return;
    }
    if (!DebugEnabled()) return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
}

void SetDebugSink(DebugSink s) {
    std::lock_guard g(sinkLock());
    sink() = std::move(s);
}

} // namespace nb
