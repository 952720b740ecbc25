// A stand-in for pppd: the simulated data link that --simulate dials
// through, and the pppd of the dial-up tests. It reads its options as pppd
// does, runs the connect script (Debian's chat) on the given tty, prints the
// log lines pppd prints on the way up, and keeps the byte counters of a
// pretend interface, laid out as sysfs lays them out, under the demo link's
// folder, where the program in --simulate reads them. It ends on a signal.
//
// The tests steer it from the environment:
//   NB_FAKE_PPPD_EXIT=N        end with status N instead of bringing the link up
//                              (19: the login is refused)
//   NB_FAKE_PPPD_EXIT_AT=start end with that status at once, before the connect script
//   NB_FAKE_PPPD_PASSWORD=P    the login is refused unless the password is P
//   NB_FAKE_PPPD_SYSFS=ROOT    counters in ROOT/class/net/IF/statistics
//   NB_FAKE_PPPD_IFNAME=IF     interface name (ppp0)
//   NB_FAKE_PPPD_DROP_MS=T     the link drops T ms after it came up (status 16)
//   NB_FAKE_PPPD_IGNORE_TERM=1 only SIGKILL ends it
//   NB_FAKE_PPPD_OUTLIVE=1     outlives the program that started it, as pppd
//                              does, until a signal or the card's hang-up
//   NB_FAKE_PPPD_RX_STEP=B     bytes received every 100 ms while up (else bursts)
//   NB_FAKE_PPPD_DROPS=N       with NB_FAKE_PPPD_DROP_MS: only the first N runs drop,
//   NB_FAKE_PPPD_RUNS=FILE     counted in FILE; later runs stay up
//   NB_FAKE_PPPD_PEERS=DIR     where "call NAME" finds its peer file
//   NB_FAKE_PPPD_AS_USER=1     as for an ordinary user: only a peer file may
//                              give the device, noauth or connect (status 2)
//   NB_FAKE_PPPD_ARGV=FILE     its arguments, one a line, then each options
//                              file it read after a "--- PATH" line
#include "core/dialup/demo_link.h"
#include "core/dialup/option_words.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<int> gSignal{0};

void onSignal(int s) { gSignal = s; }

void log(const std::string& line) {
    const std::string l = line + "\n";
    (void)!::write(1, l.data(), l.size());
}

[[noreturn]] void end(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

std::string env(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

struct Options {
    std::string device, connect, user, password;
};

const std::set<std::string> kFlags = {
    "nodetach", "noauth", "auth", "nocrtscts", "crtscts", "noipdefault", "usepeerdns", "hide-password",
    "defaultroute", "novj", "nobsdcomp", "nodeflate", "refuse-pap", "refuse-eap", "refuse-chap", "refuse-mschap",
    "refuse-mschap-v2", "modem", "local", "lock", "debug", "persist", "noipv6", "dryrun"};
const std::set<std::string> kWithValue = {"file", "call", "connect", "user", "password", "lcp-echo-interval",
                                          "lcp-echo-failure", "mru", "mtu", "asyncmap", "ipparam", "logfd"};

void parseWords(const std::vector<std::string>& words, const std::string& source, bool privileged, Options& o);

void record(const std::string& text) {
    const std::string file = env("NB_FAKE_PPPD_ARGV");
    if (!file.empty()) std::ofstream(file, std::ios::app | std::ios::binary) << text;
}

void refuseUnprivileged(const std::string& source, const std::string& what) {
    log("fake_pppd: In " + source + ": using the " + what + " option requires root privilege");
    end(2);
}

void parseFile(const std::string& path, bool privileged, Options& o) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("fake_pppd: Can't open options file " + path);
        end(2);
    }
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    record("--- " + path + "\n" + text);
    std::vector<std::string> words;
    std::size_t pos = 0;
    std::string w;
    while (nb::ReadOptionWord(text, pos, w)) words.push_back(w);
    parseWords(words, "file " + path, privileged, o);
}

void parseWords(const std::vector<std::string>& words, const std::string& source, bool privileged, Options& o) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (!privileged && (w == "noauth" || w == "connect" || (!w.empty() && w[0] == '/')))
            refuseUnprivileged(source, w);
        if (!w.empty() && w[0] == '/') {
            o.device = w;
        } else if (!w.empty() && w.find_first_not_of("0123456789") == std::string::npos) {
            // the line speed
        } else if (kFlags.count(w)) {
        } else if (kWithValue.count(w)) {
            if (i + 1 >= words.size()) {
                log("fake_pppd: In " + source + ": option '" + w + "' requires an argument");
                end(2);
            }
            const std::string& v = words[++i];
            if (w == "file") parseFile(v, privileged, o);
            else if (w == "call") parseFile(env("NB_FAKE_PPPD_PEERS") + "/" + v, true, o);
            else if (w == "connect") o.connect = v;
            else if (w == "user") o.user = v;
            else if (w == "password") o.password = v;
        } else {
            log("fake_pppd: In " + source + ": unrecognized option '" + w + "'");
            end(2);
        }
    }
}

// Through a rename, so that a reader never sees half a number; a folder a
// test removed stays removed.
void writeCounter(const std::filesystem::path& dir, const char* name, unsigned long long value) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return;
    const auto tmp = dir / (std::string(".") + name);
    { std::ofstream(tmp) << value << "\n"; }
    std::filesystem::rename(tmp, dir / name, ec);
}

int runConnectScript(const std::string& command, int tty) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(tty, 0);
        ::dup2(tty, 1);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        if (gSignal) ::kill(pid, SIGTERM);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void hangUpTty(int tty) {
    // What pppd does: drop DTR, then close.
    termios t{};
    if (::tcgetattr(tty, &t) == 0) {
        cfsetospeed(&t, B0);
        ::tcsetattr(tty, TCSANOW, &t);
    }
    ::close(tty);
}

} // namespace

int main(int argc, char** argv) {
    // Never outlive a test that crashed, unless told to (then the card's
    // hang-up bounds it).
    const bool outlive = env("NB_FAKE_PPPD_OUTLIVE") == "1";
    if (!outlive) ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    else ::signal(SIGPIPE, SIG_IGN);  // its log's reader may be gone
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    if (env("NB_FAKE_PPPD_IGNORE_TERM") == "1") ::signal(SIGTERM, SIG_IGN);

    Options o;
    std::string args;
    for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + "\n";
    record(args);
    parseWords(std::vector<std::string>(argv + 1, argv + argc), "the command line",
               env("NB_FAKE_PPPD_AS_USER") != "1", o);
    const int exitStatus = std::atoi(env("NB_FAKE_PPPD_EXIT", "-1").c_str());
    if (exitStatus >= 0 && env("NB_FAKE_PPPD_EXIT_AT") == "start") end(exitStatus);
    if (o.device.empty()) {
        log("fake_pppd: no device given");
        end(2);
    }
    const int tty = ::open(o.device.c_str(), O_RDWR | O_NOCTTY);
    if (tty < 0) {
        log("Failed to open " + o.device + ": " + std::strerror(errno));
        end(7);
    }
    termios t{};
    if (::tcgetattr(tty, &t) == 0) {
        ::cfmakeraw(&t);
        cfsetspeed(&t, B115200);
        ::tcsetattr(tty, TCSANOW, &t);
    }
    if (!o.connect.empty() && runConnectScript(o.connect, tty) != 0) {
        log("Connect script failed");
        hangUpTty(tty);
        end(8);
    }
    if (gSignal) end(5);
    const std::string ifname = env("NB_FAKE_PPPD_IFNAME", "ppp0");
    log("Serial connection established.");
    log("Using interface " + ifname);
    log("Connect: " + ifname + " <--> " + o.device);
    const std::string expected = env("NB_FAKE_PPPD_PASSWORD");
    const bool refused = exitStatus == 19 || (!expected.empty() && o.password != expected);
    if (refused) {
        log("CHAP authentication failed");
        log("Connection terminated.");
        hangUpTty(tty);
        end(19);
    }
    if (exitStatus >= 0) {
        log("Connection terminated.");
        hangUpTty(tty);
        end(exitStatus);
    }
    log("CHAP authentication succeeded");

    const std::string sysfs = env("NB_FAKE_PPPD_SYSFS", nb::DemoLinkRoot().c_str());
    const std::filesystem::path stats = std::filesystem::path(sysfs) / "class/net" / ifname / "statistics";
    std::error_code made;
    std::filesystem::create_directories(stats, made);
    log("local  IP address 10.64.1.2");
    log("remote IP address 10.64.64.64");

    const auto up = std::chrono::steady_clock::now();
    int dropMs = std::atoi(env("NB_FAKE_PPPD_DROP_MS", "0").c_str());
    if (const std::string runs = env("NB_FAKE_PPPD_RUNS"); !runs.empty()) {
        int run = 0;
        std::ifstream(runs) >> run;
        std::ofstream(runs) << ++run;
        if (run > std::atoi(env("NB_FAKE_PPPD_DROPS", "0").c_str())) dropMs = 0;
    }
    // Unless a test fixes the step, the traffic comes in bursts, as a page
    // and its pictures would, so that the speed window has something to show.
    const std::string fixedStep = env("NB_FAKE_PPPD_RX_STEP");
    constexpr unsigned long long kBursts[] = {2400, 3200, 1800, 600, 150, 80, 1200, 2800, 400, 100, 200, 900};
    unsigned long long tx = 0, rx = 0;
    int status = 5;
    for (std::size_t tick = 0;; ++tick) {
        const unsigned long long rxStep = fixedStep.empty() ? kBursts[tick / 5 % std::size(kBursts)]
                                                            : std::strtoull(fixedStep.c_str(), nullptr, 10);
        tx += 40 + rxStep / 12;
        rx += rxStep;
        writeCounter(stats, "tx_bytes", tx);
        writeCounter(stats, "rx_bytes", rx);
        if (gSignal) {
            log("Terminating on signal " + std::to_string(gSignal.load()));
            break;
        }
        pollfd line{tty, 0, 0};
        const bool cardGone = outlive && ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR));
        if (cardGone || (dropMs > 0 && std::chrono::steady_clock::now() - up >= std::chrono::milliseconds(dropMs))) {
            log("Modem hangup");
            status = 16;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    log("Connection terminated.");
    std::error_code ec;
    std::filesystem::remove_all(stats.parent_path(), ec);
    hangUpTty(tty);
    end(status);
}
