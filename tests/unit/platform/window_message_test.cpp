/*
 * Tests posting and sending messages to window handles, with a ManualQueue in place of a running
 * message loop: posted messages reach the target only when the test pumps. A WindowRegistration
 * ties a Recorder to a queue and supplies the handle; once the registration ends, the handle is
 * dead. Recorder logs what arrives, so the tests can check order, count and reply.
 */
#include "core/platform/manual_queue.h"
#include "core/platform/window_message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace nb {
namespace {

// Replies with w + l, so a test can tell that both parameters and the reply got through. seen has
// no lock because the handler is expected to run only on the thread that owns the queue.
struct Recorder : MessageTarget {
    std::vector<std::pair<UINT, WPARAM>> seen;
    LRESULT HandleMessage(UINT msg, WPARAM w, LPARAM l) override {
        seen.emplace_back(msg, w);
        return static_cast<LRESULT>(w) + l;
    }
};

TEST(WindowMessage, PostIsDeliveredOnlyWhenPumpedInOrder) {
    ManualQueue q;
    Recorder r;
    WindowRegistration reg(r, q);
    ASSERT_TRUE(PostMessage(reg.handle(), WM_USER + 1, 7));
    ASSERT_TRUE(PostMessage(reg.handle(), WM_USER + 2, 8));
    EXPECT_TRUE(r.seen.empty());
    // Pump returns how many messages it delivered.
    EXPECT_EQ(q.Pump(), 2);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0].first, WM_USER + 1u);
    EXPECT_EQ(r.seen[1].second, 8u);
}

TEST(WindowMessage, MessageToDestroyedWindowIsDropped) {
    ManualQueue q;
    auto r = std::make_unique<Recorder>();
    HWND h;
    {
        WindowRegistration reg(*r, q);
        h = reg.handle();
        ASSERT_TRUE(PostMessage(h, WM_USER + 1));
    }
    // The message posted above was never pumped; delivering it now would call into a destroyed
    // Recorder.
    r.reset();  // the window is gone before its queue is pumped
    q.Pump();
    EXPECT_FALSE(PostMessage(h, WM_USER + 1));
    EXPECT_FALSE(IsWindow(h));
    // No target is left to answer, so the send yields 0.
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 5), 0);
}

TEST(WindowMessage, HandlesAreNeverReused) {
    ManualQueue q;
    Recorder r;
    HWND first;
    {
        WindowRegistration reg(r, q);
        first = reg.handle();
    }
    WindowRegistration again(r, q);
    // If the number came back, a message meant for the old window would reach the new one.
    EXPECT_NE(again.handle(), first);
    EXPECT_NE(again.handle(), kNoWindow);
}

TEST(WindowMessage, SendFromOwnThreadRunsAtOnce) {
    ManualQueue q;
    Recorder r;
    WindowRegistration reg(r, q);
    // There is no Pump here: on the owner's thread the send calls the handler directly and returns
    // 4 + 5.
    EXPECT_EQ(SendMessage(reg.handle(), WM_USER + 3, 4, 5), 9);
    EXPECT_EQ(r.seen.size(), 1u);
}

TEST(WindowMessage, SendFromWorkerWaitsForOwnerThread) {
    ManualQueue q;
    Recorder r;
    WindowRegistration reg(r, q);
    std::atomic<LRESULT> result{-1};
    // The send blocks this worker until the main thread pumps, so joining before PumpUntil would
    // deadlock. The start value -1 differs from the reply, 40 + 2, and so marks "no answer yet".
    std::thread t([&] { result = SendMessage(reg.handle(), WM_USER + 3, 40, 2); });
    ASSERT_TRUE(q.PumpUntil([&] { return result != -1; }, std::chrono::seconds(5)));
    t.join();
    EXPECT_EQ(result, 42);
}

TEST(WindowMessage, PostsFromManyThreadsAllArrive) {
    ManualQueue q;
    Recorder r;
    WindowRegistration reg(r, q);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) PostMessage(reg.handle(), WM_USER + 9);
        });
    for (auto& t : threads) t.join();
    // All 8 threads are joined first, so a single pump must find the full 8 * 500 = 4000 messages.
    q.Pump();
    EXPECT_EQ(r.seen.size(), 4000u);
}

TEST(WindowMessage, RegisteredMessageIsStablePerName) {
    const UINT a = RegisterWindowMessage("RasDialEvent");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("RasDialEvent"), a);
    EXPECT_NE(RegisterWindowMessage("SomethingElse"), a);
}

} // namespace
} // namespace nb
