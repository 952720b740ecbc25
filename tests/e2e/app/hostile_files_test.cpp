// Files the program reads at start-up replaced by what is no file to read:
// a FIFO no one writes to and a symbolic link to /dev/zero. The program
// must start as with a broken file, at its usual pace and size.
#include "app_run.h"

#include <QThread>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace nb::test {
namespace {

namespace fs = std::filesystem;
constexpr auto kUsualStart = 30s;

enum class Hostile { Fifo, Zero };

void plant(const fs::path& at, Hostile kind) {
    fs::create_directories(at.parent_path());
    if (kind == Hostile::Fifo) ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at;
    else fs::create_symlink("/dev/zero", at);
}

// Peak resident size of the running program, in KiB.
long peakKib(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Started, a ring answered on the window (the ring sound is looked at), the
// missed call stored: the window never waited on a file.
long runThroughACall(AppRun& app) {
    app.ShortenRingQuiet();
    app.Start();
    EXPECT_TRUE(app.WaitForEvent("activity 10", kUsualStart));
    app.WaitOutRingQuiet();
    app.card().Control("ring 13800138000");
    EXPECT_TRUE(app.WaitForEvent("activity 7", 10s));
    app.card().Control("missed");
    EXPECT_TRUE(app.WaitForRows("phone_recept_no", 1, 10s));
    app.card().Control("sms 10086 hello");  // the message sound
    QThread::msleep(500);
    const long peak = peakKib(app.Pid());
    app.Terminate();
    EXPECT_EQ(app.WaitForExit(30s), 0);
    return peak;
}

TEST(HostileFiles, SkinsTipsPicturesAndSoundsThatAreNoFilesLeaveTheStartAsItWas) {
    long normal = 0;
    {
        AppRun app;
        normal = runThroughACall(app);
        ASSERT_GT(normal, 0);
        RecordProperty("normal_peak_kib", static_cast<int>(normal));
    }
    for (const Hostile kind : {Hostile::Fifo, Hostile::Zero}) {
        SCOPED_TRACE(kind == Hostile::Fifo ? "FIFO" : "link to /dev/zero");
        AppRun app;
        const fs::path work = app.workdir();
        // The skin in use, a picture of the other one, and both sounds; the
        // program copies only what is missing, so these stay.
        for (const char* file : {"skin/经典/main.000", "skin/经典/sub.000", "skin/经典/tip.txt",
                                 "skin/经典/OutLine.bmp", "skin/夜色/img/background.svg",
                                 "sound/ring/ring.wav", "sound/sms/sms.wav"})
            plant(work / file, kind);
        const auto started = std::chrono::steady_clock::now();
        const long peak = runThroughACall(app);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 60s);
        EXPECT_LT(peak, normal + 64 * 1024) << "peak " << peak << " KiB against " << normal << " KiB";
        RecordProperty(kind == Hostile::Fifo ? "fifo_peak_kib" : "zero_peak_kib", static_cast<int>(peak));
        EXPECT_TRUE(app.Boxes().empty());
    }
}

// The broken files' message, with which file it is and that it is no
// regular file; nothing waits on the FIFO or reads the device.
TEST(HostileFiles, SettingsThatAreNoFileGetTheBrokenFilesMessageNamingTheFile) {
    std::vector<std::string> broken;
    {
        AppRun app;
        app.WriteSettings(std::string("\x01\x02garbage[[[", 12));
        app.Start();
        ASSERT_EQ(app.WaitForExit(kUsualStart), 255);
        broken = app.Boxes();
        ASSERT_EQ(broken.size(), 1u);
    }
    for (const Hostile kind : {Hostile::Fifo, Hostile::Zero}) {
        SCOPED_TRACE(kind == Hostile::Fifo ? "FIFO" : "link to /dev/zero");
        AppRun app;
        fs::remove(app.SettingsPath());
        plant(app.SettingsPath(), kind);
        app.Start();
        EXPECT_EQ(app.WaitForExit(kUsualStart), 255);
        const std::vector<std::string> boxes = app.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(broken[0], 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find(app.SettingsPath() + " 不是普通文件"), std::string::npos) << boxes[0];
    }
}

} // namespace
} // namespace nb::test
