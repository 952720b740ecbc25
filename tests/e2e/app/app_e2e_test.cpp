// The built program against the simulated card: what it writes on the line
// at start-up, the locked RUIM, a silent card, an incoming call, a pulled
// card, a second copy and broken settings.
#include "app_run.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <unistd.h>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

// An upper limit only: the waits poll and return as soon as the event is there.
constexpr auto kStartUp = 30s;

// A list shorter than `n` comes back whole, so the comparison fails with a readable difference
// instead of reading past the end.
std::vector<std::string> firstLines(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.begin(), lines.begin() + std::min(n, lines.size())};
}

TEST(AppStartUp, SendsTheStartUpCommandsInOrderThenPollsTheSignal) {
    AppRun app;
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    // This is the last of the expected commands; without waiting for it the list below could be
    // read too early.
    ASSERT_TRUE(app.WaitForCardLine("AT+CSQ?", 10s));
    const std::vector<std::string> expected = {"AT",       "AT+RLOCK?", "AT+CTA=0",
                                               "AT+SCT=0", "AT+FSET=204", "at+smsc?",
                                               "AT+VOL?",  "AT+CSQ?"};
    EXPECT_EQ(firstLines(app.card().ReceivedLines(), expected.size()), expected);
    EXPECT_TRUE(app.Boxes().empty());
    // The stored message was counted, not fetched.
    for (const auto& line : app.card().ReceivedLines()) EXPECT_NE(line, "at+smsr");
}

// Another program holds the port (its lock file names a live process): the
// box says so instead of only asking for a restart.
TEST(AppStartUp, APortAnotherProgramHoldsIsToldAsBusy) {
    AppRun app;
    // The lock file is named after the device without "/dev/" and with slashes turned to
    // underscores: /dev/pts/5 becomes LCK..pts_5.
    std::string name = app.card().SlavePath().substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string lock = "/var/lock/LCK.." + name;
    {
        std::ofstream out(lock);
        if (!out) GTEST_SKIP() << "the lock folder is not writable here";
        // The process id is padded to ten characters. It is this test's own, so it names a process
        // that lives throughout; the closing brace flushes the file before the program starts.
        out << std::setw(10) << getpid() << "\n";
    }
    app.Start();
    const int status = app.WaitForExit(kStartUp);
    // Removed before the checks, so that a failing one cannot leave the lock behind.
    std::remove(lock.c_str());
    EXPECT_EQ(status, 255);
    const std::vector<std::string> boxes = app.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests for a prefix: the usual text must come first, the busy hint
    // anywhere in the box.
    EXPECT_EQ(boxes[0].rfind("通信端口不能正确配置！请重新启动操作系统", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("其他程序"), std::string::npos) << boxes[0];
}

TEST(AppStartUp, LockedRuimTakesThePinThenGoesOn) {
    cardsim::CardState locked;
    locked.ruim = "PIN";
    locked.pin = "1234";
    AppRun app(locked);
    QProcessEnvironment env;
    // The answers are used in turn: the first is wrong and brings the box, the second matches the
    // card's PIN.
    env.insert("NB3150_TEST_PIN_ANSWERS", "1111,1234");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForBox("输入的PIN码不正确!", kStartUp));
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    EXPECT_EQ(app.card().State().ruim, "READY");
    const auto lines = app.card().ReceivedLines();
    // Each PIN must reach the card exactly once; a repeated try would show here as 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+RLOCK=1,1111"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT+RLOCK=1,1234"), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AT+CTA=0"), lines.end());
}

TEST(AppStartUp, GivingUpThePinLeavesTheNoCardScreen) {
    cardsim::CardState locked;
    locked.ruim = "PIN";
    AppRun app(locked);
    QProcessEnvironment env;
    env.insert("NB3150_TEST_PIN_ANSWERS", "cancel");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("nocard RUIM卡已被锁定！", kStartUp));
    const auto lines = app.card().ReceivedLines();
    // The start-up must stop at the lock: AT+CTA=0 is a command that an unlocked start does send.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "AT+CTA=0"), lines.end());
    EXPECT_EQ(app.CountEvent("tray 1") + app.CountEvent("tray 0"), 0);  // no tray icon
}

TEST(AppStartUp, SilentCardLeavesTheNoCardScreen) {
    cardsim::CardState silent;
    silent.silent = true;
    AppRun app(silent);
    QProcessEnvironment env;
    // Shortens the pause between probes, so that the eight tries do not take up the time limit.
    env.insert("NB3150_TEST_PROBE_PAUSE_MS", "10");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("nocard 通信端口不能使用！", 60s));
    const auto lines = app.card().ReceivedLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AT"), 8);
    // Together with the count above: eight probes and not one other command to a card that does
    // not answer.
    EXPECT_EQ(lines.size(), 8u);
}

TEST(AppCalls, MissedCallLeavesOneRowWithTheCallersNumber) {
    AppRun app;
    app.ShortenRingQuiet();
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    // A ring counts only after the quiet spell that follows the start, so ringing earlier would
    // not be a fair trial.
    app.WaitOutRingQuiet();
    EXPECT_EQ(app.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    // The call must be seen as ringing before the card reports it missed.
    ASSERT_TRUE(app.WaitForEvent("activity 7", 10s));
    EXPECT_EQ(app.card().Control("missed").rfind("OK", 0), 0u);
    ASSERT_TRUE(app.WaitForRows("phone_recept_no", 1, 10s));
    EXPECT_EQ(NumbersIn(app.DatabasePath(), "phone_recept_no"), std::vector<std::string>{"13800138000"});
    // The row belongs in one table only; a missed call must not show among the answered ones.
    EXPECT_TRUE(NumbersIn(app.DatabasePath(), "phone_recept_yes").empty());
}

// The sound stack is mapped once a ring needs it, not before.
TEST(AppCalls, TheSoundModuleComesWithTheFirstRing) {
    AppRun app;
    std::string settings = app.DefaultSettingsText();
    const std::string shipped = "/sound/ring/经典.wav";
    // 20 is the length of the replaced "/sound/ring/ring.wav"; the work folder in front of it
    // stays.
    settings.replace(settings.find("/sound/ring/ring.wav"), 20, shipped);
    app.WriteSettings(settings);
    app.ShortenRingQuiet();
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    // Linux lists each file mapped into a process in its maps file, so a loaded module shows up
    // there by name.
    const auto mapped = [&app] {
        std::ifstream maps("/proc/" + std::to_string(app.Pid()) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find("nb3150-sound.so") != std::string::npos) return true;
        return false;
    };
    app.WaitOutRingQuiet();
    // Checked after the quiet spell and before the ring, so the start-up alone is shown not to
    // load it.
    EXPECT_FALSE(mapped());
    EXPECT_EQ(app.card().Control("ring 13800138000").rfind("OK", 0), 0u);
    ASSERT_TRUE(app.WaitForEvent("activity 7", 10s));
    EXPECT_TRUE(mapped());
}

TEST(AppEnd, TerminationSignalEndsThroughTheCloseSequence) {
    AppRun app;
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    app.Terminate();
    // Death by the signal itself would give -200 here; 0 means that the program handled it and
    // left normally.
    EXPECT_EQ(app.WaitForExit(30s), 0);
    EXPECT_EQ(app.CountEvent("ended 0"), 1);
    EXPECT_TRUE(app.Boxes().empty());
}

TEST(AppEnd, SecondCopyRaisesTheFirstAndEnds) {
    AppRun app;
    app.Start();
    ASSERT_TRUE(app.WaitForEvent("activity 10", kStartUp));
    // The first copy may have logged "show" already, so the test waits for one more than before.
    const int shownBefore = app.CountEvent("show");
    EXPECT_EQ(app.RunSecondCopy(20s), 0);
    EXPECT_TRUE(app.WaitForEventCount("show", shownBefore + 1, 10s));
}

TEST(AppSettings, BrokenSettingsEndTheStartWithTheirMessage) {
    struct Row {
        const char* what;
        std::string from;  // removed from the working settings
        const char* box;
    };
    const Row rows[] = {
        {"net key", "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]", "不能正常初始化网络参数，程序将退出！"},
        {"app value", "ring_path=", "程序的注册表被破坏！"},
    };
    for (const Row& r : rows) {
        AppRun app;
        std::string text = app.DefaultSettingsText();
        const auto at = text.find(r.from);
        // erase would throw on npos, and an entry that is not there would test nothing.
        ASSERT_NE(at, std::string::npos);
        // A section header takes everything from there to the end of the text; a value takes only
        // its own line with the line break.
        const auto end = r.from.front() == '[' ? text.size() : text.find('\n', at) + 1;
        text.erase(at, end - at);
        app.WriteSettings(text);
        app.Start();
        EXPECT_EQ(app.WaitForExit(kStartUp), 255) << r.what;
        // Comparing the whole list also rules out a second box after the first.
        EXPECT_EQ(app.Boxes(), std::vector<std::string>{r.box}) << r.what;
    }
}

} // namespace
} // namespace nb::test
