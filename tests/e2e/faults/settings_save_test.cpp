// The settings folder made read-only while the program runs: saving from
// the settings sheet tells the user and leaves the file as it was.
#include "fault_run.h"
#include "mount_namespace.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

TEST(SettingsFaults, ReadOnlyFolderOnSaveGivesTheMessageAndKeepsTheFile) {
    if (!MountNamespaceReady()) GTEST_SKIP() << "no private mount namespace here (needs root)";
    FaultRun run;
    const std::string folder = run.SettingsInOwnFolder();
    const std::string file = folder + "/settings.ini";
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 40s)) << run.Trace();
    const QByteArray before = contents(file);
    ASSERT_TRUE(MakeReadOnly(folder));
    // A changed setting, taken over with OK.
    for (const char* line : {"click option", "click notifications", "click IDOK"}) ASSERT_TRUE(run.Feed(line)) << line;
    EXPECT_TRUE(run.app().WaitForBox("程序的设置参数未正确保存", 15s)) << run.Trace();
    Release(folder);
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(run.app().WaitForExit(1s), -100) << "the program goes on";

    // Writable again, the next change is saved.
    for (const char* line : {"click option", "click notifications", "click IDOK"}) ASSERT_TRUE(run.Feed(line)) << line;
    const auto saved = [&] { return contents(file).contains("DesktopNotifications=1"); };
    for (int k = 0; k < 100 && !saved(); ++k) QThread::msleep(100);
    EXPECT_TRUE(saved()) << contents(file).toStdString();
    EXPECT_EQ(run.app().Boxes(), std::vector<std::string>{"程序的设置参数未正确保存"});
}

} // namespace
} // namespace nb::test
