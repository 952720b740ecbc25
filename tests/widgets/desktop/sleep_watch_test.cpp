// Sleep and resume against a bus of the test's own with a logind stand-in.
#include "fake_logind.h"
#include "private_bus_test.h"
#include "gui/shell/sleep_watch.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace nb {
namespace {

// logind joins the bus only in the tests that call StartLogind(). before and after count the calls
// of the two handlers given to the watch.
class SleepWatchTest : public test::PrivateBusTest {
protected:
    // logind on the bus.
    void StartLogind() {
        logindBus = std::make_unique<QDBusConnection>(bus.Connect(QStringLiteral("logind")));
        // The object goes up before the name is claimed, so that whoever sees the name appear
        // finds the object already there.
        ASSERT_TRUE(logindBus->registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(logindBus->registerService(QStringLiteral("org.freedesktop.login1")));
    }

    test::FakeLogind logind;
    std::unique_ptr<QDBusConnection> logindBus;
    int before = 0, after = 0;
};

TEST_F(SleepWatchTest, HeldWhileBusyLetGoOnceTheSessionHasEndedAndTakenAgainAfterTheResume) {
    StartLogind();
    std::unique_ptr<CSleepWatch> watch;
    // As the dial-up page does: the session ends a moment after it is told.
    watch = std::make_unique<CSleepWatch>(bus.Connect(QStringLiteral("program")), CSleepWatch::Handlers{
        [&] {
            ++before;
            // Both lambdas use watch only when called, after the assignment has filled it; that is
            // why it is declared empty first.
            QTimer::singleShot(300, [&] { watch->SetBusy(false); });
        },
        [&] {
            ++after;
            watch->SetBusy(true);
        }});
    watch->SetBusy(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->Holding(); }, 5000));
    // One entry for each inhibitor asked for, its arguments in the order of logind's Inhibit call:
    // 0 what, 1 who, 2 why, 3 mode.
    ASSERT_EQ(logind.asked.size(), 1u);
    EXPECT_EQ(logind.asked[0][0], QStringLiteral("sleep"));
    EXPECT_EQ(logind.asked[0][1], QStringLiteral("LUMO NB-3150"));
    EXPECT_EQ(logind.asked[0][3], QStringLiteral("delay"));
    EXPECT_FALSE(logind.Released());

    QElapsedTimer clock;
    clock.start();
    logind.Sleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.Released(); }, 10000));
    EXPECT_EQ(before, 1);
    // 250 against the timer's 300 leaves room for Qt's coarse timers, which may fire up to 5%
    // early.
    EXPECT_GE(clock.elapsed(), 250) << "held until the session had ended";
    EXPECT_LT(clock.elapsed(), CSleepWatch::kReleaseBoundMs) << "and let go well within logind's delay";
    EXPECT_FALSE(watch->Holding());

    logind.Sleep(false);
    // after turns 1 as soon as the handler runs, but the inhibitor it asks for comes over the bus
    // later, so both are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return after == 1 && watch->Holding(); }, 5000));
    EXPECT_EQ(logind.asked.size(), 2u) << "a new inhibitor for the session dialled again";
}

TEST_F(SleepWatchTest, ASessionThatDoesNotEndHoldsTheDesktopOnlyUntilTheBound) {
    StartLogind();
    // The handler only counts and does not call SetBusy(false), so the release seen below can come
    // only from the watch's own bound.
    CSleepWatch watch(bus.Connect(QStringLiteral("program")), {[&] { ++before; }, {}});
    watch.SetBusy(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Holding(); }, 5000));
    QElapsedTimer clock;
    clock.start();
    logind.Sleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logind.Released(); }, 10000));
    EXPECT_GE(clock.elapsed(), CSleepWatch::kReleaseBoundMs / 2) << "held for the bound, not let go at once";
    EXPECT_EQ(before, 1);
}

TEST_F(SleepWatchTest, WithoutLogindNothingIsHeldAndNothingElseChanges) {
    CSleepWatch watch(bus.Connect(QStringLiteral("program")), {[&] { ++before; }, [&] { ++after; }});
    watch.SetBusy(true);
    // Nothing is expected to happen, so there is no condition to wait for, only a fixed time in
    // which a wrong hold could show.
    QTest::qWait(300);
    EXPECT_FALSE(watch.Holding());
    watch.SetBusy(false);
    EXPECT_EQ(before + after, 0);
}

TEST_F(SleepWatchTest, OnTheSystemBusBusyBeforeTheBusAnsweredIsHeldOnceItHas) {
    StartLogind();
    // Must be set before OnSystemBus(): the address is read when the connection to the system bus
    // is made.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    const std::unique_ptr<CSleepWatch> watch = CSleepWatch::OnSystemBus({[&] { ++before; }, {}});
    watch->SetBusy(true);
    EXPECT_FALSE(watch->Holding()) << "made without waiting for the bus";
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->Holding(); }, 5000));
    EXPECT_EQ(logind.asked.size(), 1u);
}

} // namespace
} // namespace nb
