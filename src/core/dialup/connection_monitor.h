#pragma once
// Watches a data connection from a thread of its own and tells the
// dial-up page, by UM_NET_LOST, once it has gone: lParam 100 when its
// status cannot be had, 200 when it reads disconnected.
#include "core/dialup/ras_types.h"
#include "core/platform/window_message.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace nb {

class CRemoteAccess;

class CConnectionMonitor {
public:
    ~CConnectionMonitor() { Stop(); }

    void Start(CRemoteAccess& ras, HRASCONN connection, HWND page, std::chrono::milliseconds interval);
    // Sets the stop flag and waits until the thread has ended; it ends
    // without a message.
    void Stop();

private:
    struct Shared {
        std::mutex lock;
        std::condition_variable wake;
        bool stop = false;
    };
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace nb
