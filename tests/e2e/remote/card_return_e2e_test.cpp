// The card pulled and put back twenty times, with a missed call before each
// pull: the program is back at idle each time, tells of each pull once, keeps
// every call, and ends the run with the threads and descriptors it began with.
#include "../../widgets/desktop/private_bus_test.h"
#include "../faults/fault_run.h"

#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>

namespace nb::test {
namespace {

constexpr int kPulls = 20;
const QString kCardLostNotice = QStringLiteral("通信端口已经失效");

using CardComesAndGoes = PrivateBusTest;

std::string Descriptors(qint64 pid) {
    std::string names;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code ec;
        names += "[" + std::filesystem::read_symlink(fd.path(), ec).string() + "]";
    }
    return names;
}

std::string ThreadNames(qint64 pid) {
    std::string names;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += "[" + name + "]";
    }
    return names;
}

TEST_F(CardComesAndGoes, TwentyPullsAndReturns) {
    FaultRun run;
    // Rings soon after the start or a missed call are dropped unseen: the
    // twenty calls wait out the quiet spells, in tenths of seconds.
    run.app().ShortenRingQuiet();
    run.Start({}, BusEnvironment());
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 40s)) << run.Trace();
    // What the program holds at idle after the first return.
    struct Held {
        int pull, threads, descriptors;
        std::string threadNames, descriptorNames;
    };
    std::optional<Held> settled;
    const auto lostNotices = [&] {
        return std::count_if(bus.service.notified.begin(), bus.service.notified.end(),
                             [](const FakeNotificationService::Notified& n) { return n.summary == kCardLostNotice; });
    };

    const std::size_t seededMissed = NumbersIn(run.app().DatabasePath(), "phone_recept_no").size();
    auto quietSince = std::chrono::steady_clock::now();
    int worst = -1;  // over the pulls and returns
    std::string worstAfter;
    for (int pull = 1; pull <= kPulls; ++pull) {
        std::this_thread::sleep_until(quietSince + run.app().RingQuiet());
        // Pulled as soon as the window has taken the call as missed.
        const int idle = run.app().CountEvent("activity 10");
        run.MissedCall("1380013" + std::to_string(1000 + pull));
        ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 1, 10s)) << run.Trace();
        quietSince = std::chrono::steady_clock::now();
        // Measured from here: the pull and the return.
        run.app().RestartHeartbeat();
        run.card().Unplug();
        ASSERT_TRUE(run.app().WaitForEventCount("card lost", pull, 10s)) << "pull " << pull << run.Trace();
        ASSERT_TRUE(run.card().Start());
        ASSERT_TRUE(run.WaitBackAtIdle(1 + pull, 30s)) << "pull " << pull << run.Trace();
        if (const int late = run.app().WorstLatenessMs(); late > worst) {
            worst = late;
            worstAfter = "pull " + std::to_string(pull) + " " + run.app().WorstLatenessAfter();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return lostNotices() >= pull; }, 5000)) << "pull " << pull;
        const qint64 pid = run.app().Pid();
        if (!settled)
            settled = Held{pull, run.SettledThreads(), run.SettledDescriptors(), ThreadNames(pid), Descriptors(pid)};
    }

    EXPECT_EQ(lostNotices(), kPulls);
    EXPECT_TRUE(run.app().Boxes().empty()) << run.Trace();
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "phone_recept_no").size(), seededMissed + kPulls);
    ASSERT_TRUE(settled);
    EXPECT_EQ(run.SettledThreads(), settled->threads)
        << "after pull " << settled->pull << ": " << settled->threadNames << " now " << ThreadNames(run.app().Pid());
    EXPECT_EQ(run.SettledDescriptors(), settled->descriptors)
        << "after pull " << settled->pull << ": " << settled->descriptorNames << " now " << Descriptors(run.app().Pid());
    EXPECT_LE(run.StoreConnections(), run.Threads()) << Descriptors(run.app().Pid());
    std::cout << "[ heartbeat ] " << kPulls << " pulls and returns: worst lateness " << worst << " ms (" << worstAfter << ")\n";
    EXPECT_GE(worst, 0) << "no heartbeat";
    EXPECT_LE(worst, kHeartbeatBoundMs) << worstAfter;
    run.ExpectSeededRowsIntact();
}

} // namespace
} // namespace nb::test
