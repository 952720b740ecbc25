// Debian's own pppd judges the dial command line the program builds for an
// ordinary user: run as uid 65534 in groups dialout and dip, with the
// package's /etc/ppp/peers and /etc/chatscripts bind-mounted over the
// system's in a mount namespace of its own, it must get past its options
// (exit 4 where the kernel has no PPP, which the namespace's /dev ensures),
// while the single user file of a root run is refused (exit 2), and so is a
// user file that tries to set noauth or the connect line.
#include "core/dialup/chat_script.h"
#include "core/dialup/entry_file_format.h"
#include "core/dialup/pppd_command.h"
#include "core/dialup/system_peer.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nb {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPppd = "/usr/sbin/pppd";
constexpr uid_t kNobody = 65534;
constexpr int kNoNamespace = 201;  // the child could not set up its namespace

const fs::path kPackageRoot = NB_PACKAGE_DIR "/root";

struct Verdict {
    int exitStatus = -1;
    std::string output;
};

class PppdJudge : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root: mount namespaces and running pppd as another user";
        if (access(kPppd, X_OK) != 0) GTEST_SKIP() << "no " << kPppd << " here (Debian package ppp)";
        for (const char* folder : {kSystemPeerFolder, kSystemChatFolder})
            if (!fs::is_directory(folder)) GTEST_SKIP() << "no " << folder << " to mount the package's over";
        const group* dialout = getgrnam("dialout");
        const group* dip = getgrnam("dip");
        if (!dialout || !dip) GTEST_SKIP() << "no groups dialout and dip here";
        groups_[0] = dialout->gr_gid;
        groups_[1] = dip->gr_gid;
        char name[] = "/tmp/nb3150-pppd-judge-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
        fs::create_directories(dir_ / "home");
        fs::create_directories(dir_ / "user");
        fs::create_directories(dir_ / "olddev");
        for (const char* own : {"home", "user"}) {
            ASSERT_EQ(chown((dir_ / own).c_str(), kNobody, kNobody), 0);
            fs::permissions(dir_ / own, fs::perms::owner_all);
        }
        entry_.options = 0x38010218;
        entry_.localNumber = kInstalledNumber;
        entry_.deviceType = "modem";
        entry_.deviceName = "LUMO CDMA2000 1x Voice Fax Modem";
        entry_.devicePath = kInstalledDevice;
    }

    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // A file of the user's, as the program writes it: 0600 and theirs.
    std::string userFile(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / "user" / name;
        std::ofstream(path) << text;
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        return path.string();
    }

    // Runs `argv` in a mount namespace of its own where `peers` and `chats`
    // stand in the system's folders, as uid 65534 in groups dialout and dip
    // unless `asRoot`.
    Verdict run(std::vector<std::string> argv, bool asRoot = false,
                const std::string& peers = (kPackageRoot / "etc/ppp/peers").string(),
                const std::string& chats = (kPackageRoot / "etc/chatscripts").string()) {
        const std::string oldDev = (dir_ / "olddev").string();
        const std::string oldNull = oldDev + "/null";
        const std::string home = "HOME=" + (dir_ / "home").string();
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
        char* env[] = {const_cast<char*>(home.c_str()), path, nullptr};
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return {};
        const pid_t pid = fork();
        if (pid == 0) {
            // Only system calls from here on: this process has other threads' memory.
            const bool ready =
                unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                mount(peers.c_str(), kSystemPeerFolder, nullptr, MS_BIND, nullptr) == 0 &&
                mount(chats.c_str(), kSystemChatFolder, nullptr, MS_BIND, nullptr) == 0 &&
                // A /dev with no /dev/ppp, so pppd stops right after its options
                // whatever this kernel has; the card's name is a character device.
                mount("/dev", oldDev.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0 &&
                mount("nb3150-dev", "/dev", "tmpfs", MS_NOSUID, "mode=0755") == 0 &&
                close(open("/dev/null", O_CREAT | O_WRONLY, 0666)) == 0 &&
                close(open(kInstalledDevice, O_CREAT | O_WRONLY, 0660)) == 0 &&
                mount(oldNull.c_str(), "/dev/null", nullptr, MS_BIND, nullptr) == 0 &&
                mount(oldNull.c_str(), kInstalledDevice, nullptr, MS_BIND, nullptr) == 0 &&
                (asRoot || (setgroups(2, groups_) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
                            setresuid(kNobody, kNobody, kNobody) == 0));
            if (!ready) _exit(kNoNamespace);
            dup2(out[1], 1);
            dup2(out[1], 2);
            execve(args[0], args.data(), env);
            _exit(127);
        }
        close(out[1]);
        Verdict v;
        char buffer[1024];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            v.output.append(buffer, static_cast<std::size_t>(n));
        }
        close(out[0]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        v.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return v;
    }

    fs::path dir_;
    gid_t groups_[2] = {};
    EntryProperties entry_;
};

TEST_F(PppdJudge, TheUsersCommandLineParsesAndTodaysSingleFileIsRefused) {
    const std::string dial = userFile("dial", RenderUserDialFile(entry_, "用户 #1 \\\"名", "pass\" nb-leak \\ #x"));
    const Verdict peer = run(SystemPeerPppdArguments(kPppd, kSystemPeerName, dial));
    if (peer.exitStatus == kNoNamespace) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(peer.exitStatus, 4) << peer.output;

    const std::string entry = userFile("entry", RenderEntryFile(entry_));
    const std::string secrets = userFile("secrets", RenderSecretsFile("card", "vnet.mobi"));
    const std::string chat = userFile("chat", RenderChatScript(kInstalledNumber));
    const Verdict single = run(PppdArguments(kPppd, entry, secrets, ConnectCommand("/usr/sbin/chat", chat)));
    EXPECT_EQ(single.exitStatus, 2) << single.output;
    EXPECT_NE(single.output.find("noauth"), std::string::npos) << single.output;
}

TEST_F(PppdJudge, AUserFileCannotOverrideThePrivilegedPart) {
    // A device line is no way around the peer: pppd takes it, but opens a
    // device that a user named with that user's own rights.
    for (const char* own : {"noauth", "connect \"/bin/sh -c id\"", "connect /bin/true"}) {
        EntryProperties p = entry_;
        p.ownLines = {own};
        const std::string dial = userFile("dial", RenderUserDialFile(p, "card", "vnet.mobi"));
        const Verdict v = run(SystemPeerPppdArguments(kPppd, kSystemPeerName, dial));
        if (v.exitStatus == kNoNamespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(v.exitStatus, 2) << own << ": " << v.output;
    }
}

// The packaged helper, run as root (as pkexec runs it) where two scratch
// folders stand in the system's: it writes only those two files, only for
// input of its grammar, and pppd, as the user, takes the peer it wrote.
TEST_F(PppdJudge, TheHelperWritesOnlyThePeerAndScriptAndPppdTakesThem) {
    const std::string helper = (kPackageRoot / "usr/libexec/nb3150-dial-setup").string();
    const fs::path peers = dir_ / "peers";
    const fs::path chats = dir_ / "chats";
    for (const fs::path& folder : {peers, chats}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    }
    fs::create_symlink(dir_ / "victim", chats / kSystemPeerName);
    const auto helperRun = [&](std::vector<std::string> args) {
        args.insert(args.begin(), helper);
        return run(args, true, peers.string(), chats.string());
    };
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {}, {"#778"}, {"#778", "/dev/nb3150", "extra"}, {"#778\nnoauth", "/dev/nb3150"},
             {"#778", "/dev/nb3150 noauth"}, {"#778", "/dev/../etc/shadow"}, {"\"#778\"", "/dev/nb3150"},
             {"#778", "@/dev/nb3150"}, {"#778", "/dev/nb3150\\"}, {"＃778", "/dev/nb3150"}}) {
        const Verdict v = helperRun(refused);
        if (v.exitStatus == kNoNamespace) GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(v.exitStatus, 2) << v.output;
        EXPECT_TRUE(fs::is_empty(peers));
    }
    const Verdict written = helperRun({"*99#", "/dev/nb3150"});
    ASSERT_EQ(written.exitStatus, 0) << written.output;
    EXPECT_FALSE(fs::exists(dir_ / "victim")) << "the link was replaced, not followed";
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(peers), {}), std::vector<fs::path>{peers / kSystemPeerName});
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(chats), {}), std::vector<fs::path>{chats / kSystemPeerName});
    const SystemDialSetup setup = ReadSystemDialSetup(peers.string(), chats.string());
    EXPECT_EQ(setup.number, "*99#");
    EXPECT_EQ(setup.device, "/dev/nb3150");
    struct stat st {};
    ASSERT_EQ(lstat((peers / kSystemPeerName).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    const std::string dial = userFile("dial", RenderUserDialFile(entry_, "card", "vnet.mobi"));
    const Verdict pppd = run(SystemPeerPppdArguments(kPppd, kSystemPeerName, dial), false, peers.string(), chats.string());
    EXPECT_EQ(pppd.exitStatus, 4) << pppd.output;
}

} // namespace
} // namespace nb
