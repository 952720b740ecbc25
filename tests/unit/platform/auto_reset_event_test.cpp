/*
 * Checks an event through the results its waits give: Signalled, TimedOut or Failed. Where a
 * second thread signals, it sleeps 20 ms first so that the main thread is normally waiting by
 * then, and it is joined before the event goes out of scope.
 */
#include "core/platform/auto_reset_event.h"

#include <gtest/gtest.h>

#include <thread>

namespace nb {
namespace {
using namespace std::chrono_literals;

TEST(AutoResetEvent, SetWakesOneWaitAndResets) {
    AutoResetEvent e;
    e.Set();
    EXPECT_EQ(e.Wait(0ms), WaitResult::Signalled);
    EXPECT_EQ(e.Wait(20ms), WaitResult::TimedOut);
}

TEST(AutoResetEvent, SetsBeforeAWaitCollapseIntoOne) {
    AutoResetEvent e;
    e.Set();
    e.Set();
    EXPECT_EQ(e.Wait(0ms), WaitResult::Signalled);
    // The two Set calls left one signal, not a count of two, and the wait above has used it up.
    EXPECT_EQ(e.Wait(0ms), WaitResult::TimedOut);
}

TEST(AutoResetEvent, SetFromAnotherThreadWakesWaiter) {
    AutoResetEvent e;
    std::thread t([&] {
        std::this_thread::sleep_for(20ms);
        e.Set();
    });
    EXPECT_EQ(e.Wait(5s), WaitResult::Signalled);
    t.join();
}

TEST(AutoResetEvent, CloseFailsPresentAndLaterWaits) {
    AutoResetEvent e;
    std::thread t([&] {
        std::this_thread::sleep_for(20ms);
        e.Close();
    });
    EXPECT_EQ(e.WaitForever(), WaitResult::Failed);
    t.join();
    e.Set();
    // Closing is final: the Set just before does not make the event usable again.
    EXPECT_EQ(e.Wait(0ms), WaitResult::Failed);
}

TEST(AutoResetEvent, FailFailsOneWaitOnly) {
    AutoResetEvent e;
    std::thread t([&] {
        std::this_thread::sleep_for(20ms);
        e.Fail();
    });
    EXPECT_EQ(e.WaitForever(), WaitResult::Failed);
    t.join();
    // The failure went to the one wait that was running, so the event is merely unsignalled now
    // and the Set below works as usual.
    EXPECT_EQ(e.Wait(0ms), WaitResult::TimedOut);
    e.Set();
    EXPECT_EQ(e.Wait(0ms), WaitResult::Signalled);
}

} // namespace
} // namespace nb
