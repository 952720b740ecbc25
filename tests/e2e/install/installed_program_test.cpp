// The program as the package installs it, run from a scratch copy of the
// unpacked package with a home of its own: it comes up on the simulated
// card from its installed data, ends on SIGTERM, and names the group a
// refused port needs.
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace nb::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kUnpackedRoot = NB_PACKAGE_DIR "/root";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool hasLine(const fs::path& file, const std::string& wanted) {
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);)
        if (line == wanted) return true;
    return false;
}

// A scratch folder with its own copy of the installed tree and the desktop
// folders of a user who has never run the program.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/nb3150-installed-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        const Captured copy = Capture({"cp", "-a", kUnpackedRoot.string(), (dir_ / "root").string()});
        ASSERT_TRUE(WIFEXITED(copy.status) && WEXITSTATUS(copy.status) == 0) << copy.output;
        for (const char* sub : {"home", "cfg", "data", "run"}) fs::create_directory(dir_ / sub);
        fs::permissions(dir_ / "run", fs::perms::owner_all);
    }

    void TearDown() override {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            WaitFor(pid_, 10s);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path program() const { return dir_ / "root/usr/bin/nb3150"; }

    std::vector<std::string> environment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string item = *e;
            const std::string key = item.substr(0, item.find('='));
            // Nothing of the desktop this test runs in.
            if (key.rfind("XDG_", 0) == 0 || key.rfind("NB3150_", 0) == 0 || key == "HOME" || key == "DISPLAY" ||
                key == "WAYLAND_DISPLAY" || key == "DBUS_SESSION_BUS_ADDRESS" || key == "QT_QPA_PLATFORM")
                continue;
            env.push_back(item);
        }
        for (const std::string& item : std::vector<std::string>{
                 "QT_QPA_PLATFORM=offscreen",
                 "HOME=" + (dir_ / "home").string(),
                 "XDG_CONFIG_HOME=" + (dir_ / "cfg").string(),
                 "XDG_DATA_HOME=" + (dir_ / "data").string(),
                 "XDG_RUNTIME_DIR=" + (dir_ / "run").string(),
                 "LANGUAGE=zh_CN",  // the program's own texts, whatever the desktop's language
                 "NB3150_DEBUG=1",
                 "NB3150_TEST_EVENT_LOG=" + events().string(),
                 "NB3150_TEST_MESSAGEBOX_LOG=" + boxes().string(),
             })
            env.push_back(item);
        return env;
    }

    void start(std::vector<std::string> argv) {
        pid_ = Spawn(argv, environment(), (dir_ / "stdout.txt").string(), stderrFile().string());
        ASSERT_GT(pid_, 0);
    }

    // Ends the run; its wait status.
    std::optional<int> waitForEnd(std::chrono::milliseconds limit) {
        const std::optional<int> status = WaitFor(pid_, limit);
        if (status) pid_ = -1;
        return status;
    }

    fs::path events() const { return dir_ / "events.log"; }
    fs::path boxes() const { return dir_ / "boxes.log"; }
    fs::path stderrFile() const { return dir_ / "stderr.txt"; }

    fs::path dir_;
    pid_t pid_ = -1;
};

TEST_F(InstalledProgram, ComesUpOnTheSimulatedCardAndEndsOnSigterm) {
    // Proof that the program folder is laid out from the installed data.
    std::ofstream(dir_ / "root/usr/share/lumo-nb3150/help/installed.txt") << "installed\n";
    start({program().string(), "--simulate"});
    const bool idle = PollUntil([&] { return hasLine(events(), "activity 10"); }, 60s);
    ASSERT_TRUE(idle) << readFile(stderrFile());
    const bool polled = PollUntil([&] { return readFile(stderrFile()).find("--> AT+CSQ?") != std::string::npos; }, 30s);
    EXPECT_TRUE(polled) << readFile(stderrFile());
    EXPECT_NE(readFile(stderrFile()).find("--> AT\\r\\n"), std::string::npos);
    EXPECT_EQ(readFile(boxes()), "");
    EXPECT_TRUE(fs::exists(dir_ / "data/lumo-nb3150-demo/help/installed.txt"));
    EXPECT_TRUE(fs::exists(dir_ / "data/lumo-nb3150-demo/skin"));

    const pid_t group = pid_;
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    const std::optional<int> status = waitForEnd(30s);
    ASSERT_TRUE(status) << "still running 30 s after SIGTERM";
    EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM && !WCOREDUMP(*status)) ||
                (WIFEXITED(*status) && WEXITSTATUS(*status) == 0))
        << "wait status " << *status;
    // The simulated card lived inside it: nothing of the run is left.
    EXPECT_EQ(kill(-group, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(InstalledProgram, RefusedPortNamesTheDialoutGroup) {
    // A port the user may not open; root may open anything, so as root the
    // program runs as nobody.
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (geteuid() == 0 && !nobody) GTEST_SKIP() << "no user nobody to run as";
    const fs::path port = dir_ / "card-port";
    std::ofstream(port).put('\n');
    fs::permissions(port, fs::perms::none);
    // A working installation's settings, so that start-up gets as far as the port.
    const std::string work = (dir_ / "data/lumo-nb3150").string();
    std::ofstream(dir_ / "cfg/settings.ini") << "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\n"
                                                "skin_path=经典\n"
                                                "ring_path=" << work << "/sound/ring/经典.wav\n"
                                                "sms_path=" << work << "/sound/sms/叮咚.wav\n"
                                                "MinSignalVar=5\n"
                                                "CheckSignalVar=3\n"
                                                "[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\n"
                                                "EntryName=NB-3150\n"
                                                "UserName=card\n"
                                                "PhoneNumber=#777\n"
                                                "DeviceType=modem\n"
                                                "DeviceName=LUMO CDMA2000 1x Voice Fax Modem\n";
    std::vector<std::string> argv;
    if (nobody) {
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        for (const char* own : {"", "home", "cfg", "cfg/settings.ini", "data", "run"})
            ASSERT_EQ(chown((dir_ / own).c_str(), nobody->pw_uid, nobody->pw_gid), 0) << own;
        argv = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
    }
    for (const std::string& arg : std::vector<std::string>{program().string(), "--config",
                                                           (dir_ / "cfg/settings.ini").string(), "--port", port.string()})
        argv.push_back(arg);
    start(argv);
    const std::optional<int> status = waitForEnd(60s);
    ASSERT_TRUE(status) << readFile(stderrFile());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 255) << "wait status " << *status;
    const std::string shown = readFile(boxes());
    // The usual text first, then the group (the log joins the lines).
    EXPECT_EQ(shown.rfind("通信端口不能正确配置！请重新启动操作系统 ", 0), 0u) << shown << readFile(stderrFile());
    EXPECT_NE(shown.find("dialout"), std::string::npos) << shown;
}

} // namespace
} // namespace nb::test
