#pragma once
// A test with a session bus of its own and the notification stand-in on it;
// skipped on a machine without dbus-daemon.
#include "notification_bus.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace nb::test {

class PrivateBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        bool missing = false;
        const QString why = bus.Start(&missing);
        if (missing) GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // What puts a program started by the test on this bus.
    QProcessEnvironment BusEnvironment() const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        return env;
    }

    NotificationBus bus;
};

} // namespace nb::test
