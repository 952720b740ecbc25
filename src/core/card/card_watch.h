#pragma once
// Waits for a pulled card to come back. The system's device announcements
// (udev) wake the watch at once when a tty appears; the card is also looked
// for every half second, for ports udev does not announce (a link, a
// pseudo-terminal) and for systems without udev. `present` is asked on the
// watch's thread; once it says yes, `back` is called there and the watch
// ends by itself.
#include <chrono>
#include <functional>
#include <thread>

namespace nb {

class CCardWatch {
public:
    using Present = std::function<bool()>;
    using Back = std::function<void()>;
    static constexpr std::chrono::milliseconds kLookEvery{500};

    CCardWatch(Present present, Back back, std::chrono::milliseconds lookEvery = kLookEvery);
    ~CCardWatch();  // Stop
    CCardWatch(const CCardWatch&) = delete;
    CCardWatch& operator=(const CCardWatch&) = delete;

    // False when the watch could not start (no thread or no wake-up).
    bool Start();
    // Ends the watch and waits for its thread; safe when not started.
    void Stop();

private:
    void run();

    Present present_;
    Back back_;
    std::chrono::milliseconds lookEvery_;
    int wakeFd_ = -1;
    std::thread thread_;
};

} // namespace nb
