// A ringing caller's name is looked up on the store's worker, in its turn
// behind the store work handed over before it, and comes back to the
// window as an event; the answer of a lookup the window has since replaced
// is not taken.
#include "core/hub/caller_name_lookup.h"

#include "core/messages.h"
#include "core/platform/manual_queue.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace nb {
namespace {

using namespace std::chrono_literals;

struct Answers final : MessageTarget {
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
    LRESULT HandleEvent(UINT msg, const std::any& event) override {
        if (const auto* named = std::any_cast<CallerNameEvent>(&event); named && msg == UM_CALLER_NAME)
            got.push_back(*named);
        return 0;
    }
    std::vector<CallerNameEvent> got;
};

TEST(CallerNameLookup, WaitsItsTurnOnTheStoresWorkerAndOnlyTheLatestAnswerIsTaken) {
    ManualQueue queue;
    Answers window;
    WindowRegistration registration(window, queue);
    CStoreWorker worker;
    std::promise<void> release;
    worker.Run([held = release.get_future().share()] { held.wait(); });

    std::atomic<int> asked{0};
    CCallerNameLookup lookup(
        [&](const std::string& number) {
            ++asked;
            return number == "13800138000" ? std::string("张三") : std::string();
        },
        worker);
    lookup.Start(registration.handle(), "13900000001");
    lookup.Start(registration.handle(), "13800138000");
    EXPECT_TRUE(lookup.Pending());
    queue.PumpFor(100ms);
    EXPECT_EQ(asked, 0) << "the store is asked only once the work before it is done";

    release.set_value();
    ASSERT_TRUE(queue.PumpUntil([&] { return window.got.size() == 2; }, 5s));
    EXPECT_EQ(window.got[0].number, "13900000001");
    EXPECT_FALSE(lookup.Take(window.got[0])) << "a replaced lookup's answer";
    EXPECT_TRUE(lookup.Pending());
    EXPECT_EQ(window.got[1].number, "13800138000");
    EXPECT_EQ(window.got[1].name, "张三");
    EXPECT_TRUE(lookup.Take(window.got[1]));
    EXPECT_FALSE(lookup.Pending());
    EXPECT_TRUE(worker.WaitDone(5s)) << "the worker is done with the queue before it goes";
}

} // namespace
} // namespace nb
