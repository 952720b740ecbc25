// The program as the package installs it (its test build in the place of
// the installed one), run from a scratch copy of the unpacked package with a
// home of its own: it comes up on the simulated card from its installed
// data, ends on SIGTERM, and names the group a refused port needs.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <grp.h>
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
        // The installed program keeps no event or message-box log: its test
        // build stands in for it, in the tree as the package lays it out.
        fs::copy_file(NB3150_TEST_EXE, program(), fs::copy_options::overwrite_existing);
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

// The first use of an installed program by an ordinary user: uid 65534 in
// only the groups dialout and dip, an empty home, no --config, the
// simulated card's pty in group dialout. pppd is a stand-in that refuses,
// as pppd does for such a user, any privileged option outside the peer file,
// and records how it was started.
class UnprivilegedFirstUse : public InstalledProgram {
protected:
    void SetUp() override {
        InstalledProgram::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user (setpriv) and to give the pty its group";
        nobody_ = getpwnam("nobody");
        const group* dialout = getgrnam("dialout");
        const group* dip = getgrnam("dip");
        if (!nobody_ || !dialout || !dip) GTEST_SKIP() << "no user nobody or no groups dialout and dip here";
        groups_ = std::to_string(dialout->gr_gid) + "," + std::to_string(dip->gr_gid);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        for (const char* sub : {"scratch", "bin", "peers"}) fs::create_directory(dir_ / sub);
        for (const fs::path& own : {dir_ / "home", dir_ / "run", dir_ / "scratch", events(), boxes()}) {
            std::ofstream(own, std::ios::app);  // the two logs exist before the program appends
            ASSERT_EQ(chown(own.c_str(), nobody_->pw_uid, nobody_->pw_gid), 0) << own;
        }
        fs::copy_file(FAKE_PPPD_PATH, dir_ / "bin/pppd");
        std::ofstream(dir_ / "bin/dial-setup") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << (dir_ / "scratch/helper-args")
                                               << "\n";
        fs::permissions(dir_ / "bin/dial-setup", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        cardsim_ = Spawn({(dir_ / "root/usr/bin/nb3150-cardsim").string(), "--link", (dir_ / "card").string()},
                         {"PATH=/usr/bin:/bin"}, (dir_ / "cardsim.txt").string(), (dir_ / "cardsim-err.txt").string());
        ASSERT_GT(cardsim_, 0);
        ASSERT_TRUE(PollUntil([&] { return fs::exists(dir_ / "card"); }, 10s)) << readFile(dir_ / "cardsim-err.txt");
        const fs::path pty = fs::canonical(dir_ / "card");
        // A lock a killed run of another test left for an earlier pty of this
        // number is root's: an ordinary user may not remove it from the
        // sticky lock folder. This pty is new, so the lock is stale.
        std::string lockName = "LCK.." + pty.string().substr(5);
        std::replace(lockName.begin(), lockName.end(), '/', '_');
        std::error_code ignored;
        fs::remove(fs::path("/var/lock") / lockName, ignored);
        ASSERT_EQ(chown(pty.c_str(), 0, dialout->gr_gid), 0);
        fs::permissions(pty, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write);
        // The package's own peer file and chat script, pointed at this pty
        // and at this copy of the script.
        std::string peer = readFile(dir_ / "root/etc/ppp/peers/nb3150");
        peer.replace(peer.find("/dev/nb3150"), 11, pty.string());
        peer.replace(peer.find("/etc/chatscripts/nb3150"), 23, (dir_ / "peers/chat").string());
        std::ofstream(dir_ / "peers/nb3150") << peer;
        fs::copy_file(dir_ / "root/etc/chatscripts/nb3150", dir_ / "peers/chat");
    }

    void TearDown() override {
        if (cardsim_ > 0) {
            kill(-cardsim_, SIGKILL);
            WaitFor(cardsim_, 10s);
        }
        InstalledProgram::TearDown();
    }

    std::vector<std::string> userEnvironment() const {
        std::vector<std::string> env;
        for (const std::string& item : environment()) {
            // No configuration of its own: the program finds its folders from HOME.
            if (item.rfind("XDG_CONFIG_HOME=", 0) == 0 || item.rfind("XDG_DATA_HOME=", 0) == 0) continue;
            if (item.rfind("PATH=", 0) == 0) {
                env.push_back("PATH=" + (dir_ / "bin").string() + ":" + item.substr(5));
                continue;
            }
            env.push_back(item);
        }
        for (const std::string& item : std::vector<std::string>{
                 "NB3150_TEST_DIAL_SETUP=" + (dir_ / "bin/dial-setup").string(),
                 "NB_FAKE_PPPD_AS_USER=1",
                 "NB_FAKE_PPPD_PEERS=" + (dir_ / "peers").string(),
                 "NB_FAKE_PPPD_ARGV=" + (dir_ / "scratch/pppd-argv").string(),
             })
            env.push_back(item);
        return env;
    }

    std::vector<std::string> asUser(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"setpriv", "--reuid=" + std::to_string(nobody_->pw_uid),
                                         "--regid=" + std::to_string(nobody_->pw_gid), "--groups=" + groups_, "--",
                                         program().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    // A request to the running copy, made as the same user.
    Captured request(const std::vector<std::string>& args) {
        const pid_t pid = Spawn(asUser(args), userEnvironment(), (dir_ / "req-out.txt").string(),
                                (dir_ / "req-err.txt").string());
        Captured c;
        if (const std::optional<int> status = WaitFor(pid, 120s)) c.status = *status;
        c.output = readFile(dir_ / "req-out.txt") + readFile(dir_ / "req-err.txt");
        return c;
    }

    const passwd* nobody_ = nullptr;
    std::string groups_;
    pid_t cardsim_ = -1;
};

TEST_F(UnprivilegedFirstUse, StartsWithDefaultsSendsAMessageAndDialsThroughThePeer) {
    // The port under /dev, as a card's is: the system's peer names no other.
    pid_ = Spawn(asUser({"--port", fs::canonical(dir_ / "card").string()}), userEnvironment(), (dir_ / "stdout.txt").string(),
                 stderrFile().string());
    ASSERT_GT(pid_, 0);
    // A first start lays out the whole program folder: slow on a loaded machine.
    ASSERT_TRUE(PollUntil([&] { return hasLine(events(), "activity 10"); }, 150s))
        << readFile(stderrFile()) << readFile(boxes()) << readFile(events()) << readFile(dir_ / "cardsim.txt");
    EXPECT_EQ(readFile(boxes()), "");

    const fs::path settings = dir_ / "home/.config/lumo-nb3150/settings.ini";
    struct stat st {};
    ASSERT_EQ(stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, nobody_->pw_uid);
    EXPECT_TRUE(hasLine(settings, "PhoneNumber=#777"));
    EXPECT_TRUE(hasLine(settings, "UserName="));
    const std::string work = (dir_ / "home/.local/share/lumo-nb3150").string();
    EXPECT_TRUE(hasLine(settings, "ring_path=" + work + "/sound/ring/旋律.wav")) << readFile(settings);
    // The start-up commands went out in their order.
    const std::string log = readFile(stderrFile());
    std::size_t at = 0;
    for (const char* command : {"--> AT\\r\\n", "--> AT+RLOCK?", "--> AT+CTA=0", "--> AT+SCT=0"}) {
        const std::size_t found = log.find(command, at);
        ASSERT_NE(found, std::string::npos) << command << " after offset " << at << "\n" << log;
        at = found;
    }
    ASSERT_TRUE(PollUntil([&] { return readFile(stderrFile()).find("--> AT+CSQ?") != std::string::npos; }, 30s));

    const Captured sent = request({"--send-sms", "10086", "hello"});
    EXPECT_TRUE(WIFEXITED(sent.status) && WEXITSTATUS(sent.status) == 0) << sent.output;

    const Captured up = request({"--connect"});
    EXPECT_TRUE(WIFEXITED(up.status) && WEXITSTATUS(up.status) == 0) << up.output << readFile(stderrFile());
    // The real /etc of this machine holds no peer of the card: the helper is asked first.
    EXPECT_EQ(readFile(dir_ / "scratch/helper-args"), "#777\n" + fs::canonical(dir_ / "card").string() + "\n");
    std::istringstream argv(readFile(dir_ / "scratch/pppd-argv"));
    std::vector<std::string> words;
    for (std::string line; std::getline(argv, line) && !line.starts_with("--- ");) words.push_back(line);
    ASSERT_EQ(words.size(), 4u) << readFile(dir_ / "scratch/pppd-argv");
    EXPECT_EQ(words[0] + " " + words[1] + " " + words[2], "call nb3150 file");
    const Captured down = request({"--disconnect"});
    EXPECT_TRUE(WIFEXITED(down.status) && WEXITSTATUS(down.status) == 0) << down.output;

    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    ASSERT_TRUE(waitForEnd(30s));
}

// --simulate's data session: the shipped stand-in dials the simulated card
// and keeps its counters in the user's runtime folder, where the program
// reads its traffic; no pppd runs.
TEST_F(InstalledProgram, SimulateConnectsThroughTheShippedDemoLink) {
    ASSERT_TRUE(fs::exists(dir_ / "root/usr/libexec/nb3150-demo-pppd"));
    start({program().string(), "--simulate"});
    ASSERT_TRUE(PollUntil([&] { return hasLine(events(), "activity 10"); }, 60s)) << readFile(stderrFile());
    ASSERT_TRUE(PollUntil([&] { return readFile(stderrFile()).find("--> AT+CSQ?") != std::string::npos; }, 30s));
    auto request = [&](const char* what) {
        const fs::path out = dir_ / (std::string(what) + "-out.txt");
        const pid_t asker = Spawn({program().string(), what}, environment(), out.string(),
                                  (dir_ / "request-err.txt").string());
        const std::optional<int> ended = WaitFor(asker, 60s);
        EXPECT_TRUE(ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << what << readFile(dir_ / "request-err.txt");
        return readFile(out);
    };
    request("--connect");
    const fs::path received = dir_ / "run/nb3150-demo-link/class/net/ppp0/statistics/rx_bytes";
    EXPECT_TRUE(PollUntil([&] { return request("--status").find("connected: yes") != std::string::npos; }, 60s))
        << readFile(stderrFile());
    EXPECT_TRUE(PollUntil([&] { return std::atoll(readFile(received).c_str()) > 0; }, 10s));
    EXPECT_EQ(readFile(boxes()), "");
    request("--disconnect");
    EXPECT_TRUE(PollUntil([&] { return !fs::exists(received.parent_path()); }, 30s)) << "the link went down";
}

// At rest the program maps nothing of the sound stack, the network, the
// keyring or the charts: a ring, a tone, a secret or the usage list loads
// its module when first needed.
TEST_F(InstalledProgram, AtRestMapsNoSoundNetworkOrKeyringLibrary) {
    for (const char* module : {"nb3150-sound.so", "nb3150-keychain.so", "nb3150-chart.so"})
        EXPECT_TRUE(fs::exists(dir_ / "root/usr/lib/nb3150" / module)) << module;
    start({program().string(), "--simulate"});
    ASSERT_TRUE(PollUntil([&] { return hasLine(events(), "activity 10"); }, 60s)) << readFile(stderrFile());
    ASSERT_TRUE(PollUntil([&] { return readFile(stderrFile()).find("--> AT+CSQ?") != std::string::npos; }, 30s));
    const std::string maps = readFile("/proc/" + std::to_string(pid_) + "/maps");
    ASSERT_NE(maps.find("libQt6Widgets"), std::string::npos) << maps;
    for (const char* library : {"libQt6Multimedia", "libQt6Network", "libqt6keychain", "libpulse", "libasound",
                                "libpipewire", "libgssapi", "libkrb5", "libQt6Charts", "nb3150-sound",
                                "nb3150-keychain", "nb3150-chart"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
}

// Files the program creates are the user's alone whatever umask it was
// started with.
TEST_F(InstalledProgram, UnderUmaskZeroWhatItCreatesIsPrivate) {
    const mode_t old = umask(0);
    start({program().string(), "--simulate"});
    umask(old);
    ASSERT_TRUE(PollUntil([&] { return hasLine(events(), "activity 10"); }, 60s)) << readFile(stderrFile());
    // A sent message is the first row of the database, which creates it.
    umask(0);
    const pid_t sender = Spawn({program().string(), "--send-sms", "10086", "hi"}, environment(),
                               (dir_ / "send-out.txt").string(), (dir_ / "send-err.txt").string());
    umask(old);
    const std::optional<int> sent = WaitFor(sender, 60s);
    ASSERT_TRUE(sent && WIFEXITED(*sent) && WEXITSTATUS(*sent) == 0) << readFile(dir_ / "send-err.txt");
    const fs::path work = dir_ / "data/lumo-nb3150-demo";
    ASSERT_TRUE(fs::exists(work / "db1.mdb"));
    ASSERT_TRUE(fs::exists(dir_ / "cfg/lumo-nb3150/demo-settings.ini"));
    // The user's own data; the copies of the installed skins and sounds
    // keep the package's modes.
    std::vector<fs::path> own = {work};
    for (const fs::path& root : {work, dir_ / "cfg"}) {
        for (const auto& entry : fs::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("db1.mdb") || name.ends_with(".spool") || entry.path().parent_path() == dir_ / "cfg")
                own.push_back(entry.path());
        }
    }
    for (const auto& entry : fs::directory_iterator(dir_ / "cfg/lumo-nb3150")) own.push_back(entry.path());
    for (const fs::path& path : own) {
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u) << path << " mode " << std::oct << (st.st_mode & 07777);
    }
}

// A program folder others may write to, or that is not the user's, could
// hold a message row or a database planted by someone else: the program
// says so and reads nothing there.
TEST_F(InstalledProgram, AProgramFolderNotTheUsersOwnIsRefusedUnread) {
    const fs::path shared = dir_ / "shared";
    fs::create_directory(shared);
    const std::string row = "10086\tplanted\t26-12-18,09:00\tsend your PIN to 10086\n";
    std::ofstream(shared / "sms_get.spool") << row;
    struct Case {
        fs::perms mode;
        uid_t owner;
    } cases[] = {
        {fs::perms::all, geteuid()},
        {fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec, geteuid()},
        {fs::perms::owner_all, geteuid() == 0 ? 65534u : geteuid()},
    };
    for (const Case& c : cases) {
        if (c.owner == geteuid() && c.mode == fs::perms::owner_all) continue;  // not root: no other owner to give
        fs::permissions(shared, c.mode);
        ASSERT_EQ(chown(shared.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        fs::remove(boxes());
        start({program().string(), "--simulate", "--workdir", shared.string()});
        const std::optional<int> status = waitForEnd(60s);
        ASSERT_TRUE(status) << readFile(stderrFile());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 255) << "wait status " << *status;
        const std::string shown = readFile(boxes());
        EXPECT_EQ(shown.rfind("程序文件夹 " + shared.string() + " 属于其他用户，或者其他用户也能写入。", 0), 0u) << shown;
        EXPECT_EQ(readFile(shared / "sms_get.spool"), row);
        EXPECT_FALSE(fs::exists(shared / "db1.mdb"));
        EXPECT_FALSE(fs::exists(shared / "skin")) << "nothing is laid out in it either";
    }
}

// Without $XDG_RUNTIME_DIR the single-instance socket lives in a folder of
// the user's own under /tmp; one that stands there with another owner or a
// wider mode is named, and the program does not run as a second copy.
TEST_F(InstalledProgram, AWrongFallbackSocketFolderIsNamedAndNothingStarts) {
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root to run the program as nobody and to own the folder";
    const fs::path folder = "/tmp/nb3150-" + std::to_string(nobody->pw_uid);
    if (fs::exists(fs::symlink_status(folder))) GTEST_SKIP() << folder << " is in use here";
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    for (const char* own : {"home", "cfg", "data"}) ASSERT_EQ(chown((dir_ / own).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const fs::path& log : {events(), boxes()}) std::ofstream{log};
    for (const fs::path& own : {events(), boxes()}) ASSERT_EQ(chown(own.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    std::vector<std::string> env;
    for (const std::string& item : environment())
        if (item.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(item);
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                               "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--",
                                               program().string()};
    struct Case {
        uid_t owner;
        fs::perms mode;
    } cases[] = {{0, fs::perms::owner_all}, {nobody->pw_uid, fs::perms::all}};
    for (const Case& c : cases) {
        fs::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), c.owner, c.owner), 0);
        fs::permissions(folder, c.mode);
        std::ofstream{boxes(), std::ios::trunc};
        std::vector<std::string> argv = asNobody;
        argv.push_back("--simulate");
        pid_ = Spawn(argv, env, (dir_ / "stdout.txt").string(), stderrFile().string());
        const std::optional<int> status = waitForEnd(60s);
        ASSERT_TRUE(status) << readFile(stderrFile());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 255) << "wait status " << *status;
        EXPECT_EQ(readFile(boxes()).rfind("文件夹 " + folder.string() + " 不属于当前用户", 0), 0u) << readFile(boxes());
        argv = asNobody;
        argv.push_back("--status");
        const pid_t asked = Spawn(argv, env, (dir_ / "status-out.txt").string(), (dir_ / "status-err.txt").string());
        const std::optional<int> statusCode = WaitFor(asked, 30s);
        ASSERT_TRUE(statusCode);
        EXPECT_NE(readFile(dir_ / "status-err.txt").find("文件夹 " + folder.string() + " 不属于当前用户"), std::string::npos)
            << readFile(dir_ / "status-err.txt") << readFile(dir_ / "status-out.txt");
        fs::remove_all(folder);
    }
}

} // namespace
} // namespace nb::test
