// Desktop notices from the built program, to a stand-in for the desktop's
// notification service on a session bus of the test's own.
#include "../../widgets/desktop/private_bus_test.h"
#include "../faults/fault_run.h"
#include "remote_run.h"

#include <QTest>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

using NoticesE2e = PrivateBusTest;

TEST_F(NoticesE2e, MessageAndMissedCallWhileTheWindowIsAway) {
    FaultRun run;
    run.Start({}, BusEnvironment());
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 30s)) << run.Trace();
    // The user looks elsewhere.
    ASSERT_TRUE(run.Feed("click WIN_MIN")) << run.Trace();

    auto& notified = bus.service.notified;
    ASSERT_EQ(run.card().Control("sms 10086 余额不足").rfind("OK", 0), 0u);
    // Read at once, unseen, for the notice to say who wrote and what.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notified.size() == 1; }, 20000)) << run.Trace();
    EXPECT_EQ(notified[0].summary, QStringLiteral("10086 的新短信"));
    EXPECT_EQ(notified[0].body, QStringLiteral("余额不足"));
    EXPECT_EQ(notified[0].app, QStringLiteral("LUMO NB-3150"));
    EXPECT_TRUE(notified[0].actions.contains(QStringLiteral("reply")));

    ASSERT_EQ(run.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    ASSERT_EQ(run.card().Control("missed").rfind("OK", 0), 0u);
    const auto missed = [&] {
        for (std::size_t i = 0; i < notified.size(); ++i)
            if (notified[i].summary == QStringLiteral("未接来电")) return static_cast<int>(i);
        return -1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return missed() >= 0; }, 20000)) << run.Trace();
    EXPECT_EQ(notified[static_cast<std::size_t>(missed())].body, QStringLiteral("13800138000"));

    // "回拨" brings the window back with the number on the dial pad.
    bus.service.Invoke(static_cast<uint>(missed() + 1), QStringLiteral("call-back"));
    EXPECT_TRUE(run.app().WaitForEvent("page 4", 10s)) << run.Trace();
}

TEST_F(NoticesE2e, DroppedConnectionWhileTheWindowIsAway) {
    FaultRun run;
    run.app().WriteSettings(SettingsWithFakePppd(run.app()));
    QProcessEnvironment env = BusEnvironment();
    env.insert("NB_FAKE_PPPD_DROP_MS", "500");
    run.Start({}, env);
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 30s)) << run.Trace();
    ASSERT_TRUE(run.app().WaitForCardLine("AT+CSQ?", 10s));  // a signal good enough to dial
    ASSERT_TRUE(run.Feed("click WIN_MIN")) << run.Trace();

    const Ran up = RunRequest(run.app(), {"--connect"});
    ASSERT_EQ(up.code, 0) << up.err << run.Trace();
    auto& notified = bus.service.notified;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notified.empty(); }, 30000)) << run.Trace();
    EXPECT_EQ(notified[0].summary, QStringLiteral("网络连接已断开"));
    EXPECT_TRUE(run.app().WaitForBox("检查到RAS网络已断！程序将恢复到正常状态...", 10s)) << run.Trace();
}

} // namespace
} // namespace nb::test
