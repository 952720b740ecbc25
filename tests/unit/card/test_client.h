#pragma once
// A port client with its own buffer and event, as a transaction has.
#include "core/card/port_client.h"

#include <chrono>
#include <string>
#include <vector>

namespace nb::test {

struct TestClient {
    CReceiveBuffer buffer;
    AutoResetEvent event;
    PortClient descriptor{&buffer, &event, 0};

    std::string held() const {
        std::vector<std::uint8_t> bytes;
        const int n = buffer.Snapshot(bytes);
        return std::string(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(n));
    }
    // Waits, chunk by chunk, until the buffer holds `n` bytes.
    bool waitForCount(int n) {
        using namespace std::chrono_literals;
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (buffer.Count() < n && std::chrono::steady_clock::now() < end) event.Wait(100ms);
        return buffer.Count() >= n;
    }
};

} // namespace nb::test
