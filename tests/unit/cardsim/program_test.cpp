// nb3150-cardsim as a program: link, control socket, options, clean exit.
#include "slave_port.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nb::cardsim::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a search in it fails the test's own
// check instead of throwing.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the real program as a child process, with a fresh folder for each test. Spawn starts it,
// Connect waits for its control socket, Say exchanges one line, and WaitForExit collects its
// status. One child is tracked at a time: a second Spawn must come after a WaitForExit that
// succeeded, or the first process is lost to TearDown.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "cardsim-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so dir_ is set from the pattern
        // after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        if (control_ >= 0) ::close(control_);
        // The check matters: kill with -1 would signal every process this user may signal. A
        // positive pid_ means that the child has not been reaped yet.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    // Returns as soon as the child is forked, without waiting for it to be ready. If the program
    // cannot be executed, the child ends with 127, which WaitForExit reports.
    void Spawn(std::vector<std::string> args) {
        args.insert(args.begin(), NB_CARDSIM_PROGRAM);
        std::string out = (dir_ / "stdout").string();
        std::string err = (dir_ / "stderr").string();
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            std::vector<char*> argv;
            // The pointers lead into args, which must stay unchanged until execv; the null after
            // them ends the list.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // Truncating gives each run empty output files, so a test that spawns several times
            // reads the last run's words and not an earlier one's.
            int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(o, 1);
            ::dup2(e, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }

    // The exit status, or -1 when the program is still running at the limit.
    int WaitForExit(std::chrono::milliseconds limit = 10s) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the pid may be given to another process, so it is forgotten here
                // and TearDown does not kill a stranger.
                pid_ = -1;
                // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        // pid_ is kept, so TearDown still kills and reaps the program.
        return -1;
    }

    // The socket appears some time after Spawn, so a failed connect is tried again every 10 ms
    // until the limit.
    bool Connect(const fs::path& socketPath, std::chrono::milliseconds limit = 10s) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure starts zeroed and its last byte is not written, so the path stays
        // terminated; a longer one would be cut.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // Each try gets a new socket, because POSIX leaves the state of one whose connect
            // failed unspecified.
            control_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(control_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
            ::close(control_);
            control_ = -1;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Reads byte by byte up to the newline, which is dropped, so nothing of a later answer is
    // consumed. There is no time limit: it returns at a newline, or with what it has when the
    // connection ends.
    std::string Say(const std::string& line) {
        std::string text = line + "\n";
        // Without MSG_NOSIGNAL, a program that has gone would kill the test with SIGPIPE instead
        // of failing the send.
        if (::send(control_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return "(send failed)";
        std::string answer;
        char c;
        while (::recv(control_, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

    fs::path dir_;
    pid_t pid_ = -1;
    int control_ = -1;
};

TEST_F(Program, ServesTheCardOnItsLinkAndObeysTheControlSocket) {
    const fs::path link = dir_ / "card";
    const fs::path control = dir_ / "ctl";
    Spawn({"--link", link, "--control", control, "--signal", "7", "--store", "10086:hi"});
    ASSERT_TRUE(Connect(control));
    EXPECT_EQ(fs::status(control).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Say("count"), "OK 1");

    SlavePort port(link);
    ASSERT_TRUE(port.IsOpen());
    const std::string csq = "\r\n+CSQ: 7, 99\r\n\r\nOK\r\n";
    EXPECT_EQ(port.Ask("AT+CSQ?", csq.size()), csq);
    EXPECT_EQ(Say("wait AT+CSQ?"), "OK");
    EXPECT_EQ(Say("ring 13800138000"), "OK");
    const std::string ring = "\r\nRING\r\n\r\nCNI: 13800138000\r\n";
    EXPECT_EQ(port.Read(ring.size()), ring);

    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    // The log is read after the exit, when the program can write nothing more to it.
    EXPECT_EQ(WaitForExit(), 0);
    // symlink_status looks at the link itself. Plain exists would follow it and also report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(control)));
    const std::string log = readFile(dir_ / "stderr");
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d\.\d{3} --> AT\+CSQ\?\n)"))) << log;
    // The log spells CR and LF as a backslash and a letter, which the doubled backslashes match;
    // the \n closing the pattern above is a real line end.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d\.\d{3} <-- \\r\\n\+CSQ: 7, 99\\r\\n)"))) << log;
    EXPECT_NE(readFile(dir_ / "stdout").find("UNIX-CONNECT:" + control.string()), std::string::npos);
}

TEST_F(Program, ReplacesAStaleSocketAndAnOldLinkAndFollowsAReplug) {
    const fs::path link = dir_ / "card";
    const fs::path control = dir_ / "ctl";
    fs::create_symlink("/nonexistent", link);
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, control.c_str(), sizeof address.sun_path - 1);
        // bind creates the socket file and close does not remove it. Nothing listens on it, so
        // Connect is refused and keeps trying until the program has put its own in place.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // left behind as by a run that died
    }
    Spawn({"--link", link, "--control", control});
    ASSERT_TRUE(Connect(control));
    EXPECT_EQ(fs::read_symlink(link).string().rfind("/dev/pts/", 0), 0u);

    EXPECT_EQ(Say("unplug"), "OK");
    std::string plugged = Say("plug");
    ASSERT_EQ(plugged.rfind("OK /dev/pts/", 0), 0u) << plugged;
    // substr(3) drops "OK " and leaves the new port's path, which the link must now name.
    EXPECT_EQ(fs::read_symlink(link), plugged.substr(3));
    SlavePort port(link);
    EXPECT_EQ(port.Ask("AT", 6), "\r\nOK\r\n");

    ASSERT_EQ(::kill(pid_, SIGINT), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST_F(Program, LeavesOtherFilesAlone) {
    const fs::path link = dir_ / "card";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(link) << "keep";
    Spawn({"--link", link});
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(readFile(link), "keep");
    EXPECT_NE(readFile(dir_ / "stderr").find("not a symbolic link"), std::string::npos);

    const fs::path control = dir_ / "ctl";
    std::ofstream(control) << "keep";
    Spawn({"--control", control});
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(readFile(control), "keep");
}

TEST_F(Program, RefusesBadOptionsAndExplainsTheGoodOnes) {
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"--signal", "40"}, "signal is 0..31 or 99"},
        {{"--ruim", "OPEN"}, "ruim is"},
        {{"--chunk"}, "--chunk needs a value"},
        {{"--store", "10086"}, "NUMBER:TEXT"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    // Every case must end by itself with status 1 and give its reason on stderr; the wait also
    // clears pid_ for the next Spawn.
    for (const auto& [args, why] : refused) {
        SCOPED_TRACE(args[0]);
        Spawn(args);
        EXPECT_EQ(WaitForExit(), 1);
        EXPECT_NE(readFile(dir_ / "stderr").find(why), std::string::npos) << readFile(dir_ / "stderr");
    }
    // Asked-for help counts as success: status 0, and the text goes to stdout instead of stderr.
    Spawn({"--help"});
    EXPECT_EQ(WaitForExit(), 0);
    const std::string help = readFile(dir_ / "stdout");
    for (const char* word : {"--link", "--control", "--signal", "--volume", "--ruim", "--pin", "--attempts", "--echo",
                             "--chunk", "--delay", "--send-status", "--auto-answer", "--silent", "ring", "unplug"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

} // namespace
} // namespace nb::cardsim::test
