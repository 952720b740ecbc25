// Start-up of the program against the simulated card, to the window shown
// and idle, beside a bare Widgets program that shows one window; resident
// memory once idle; the CPU the idle program takes with its signal poll.
#include "cardsim/sim_card.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A private folder per run: settings, program folder, runtime folder.
class RunFolder {
public:
    RunFolder() {
        char name[] = "/tmp/nb3150-bench-XXXXXX";
        root_ = mkdtemp(name) ? name : "";
        for (const char* sub : {"run", "cfg", "data", "home", "work"}) fs::create_directories(root_ / sub);
        chmod((root_ / "run").c_str(), 0700);
        std::ofstream settings(root_ / "settings.ini");
        const std::string work = (root_ / "work").string();
        settings << "[SOFTWARE\\LUMO\\NB-3150\\1.00.000]\nskin_path=经典\nring_path=" << work
                 << "/sound/ring/ring.wav\nsms_path=" << work << "/sound/sms/sms.wav\n"
                 << "MinSignalVar=5\nCheckSignalVar=3\n[SOFTWARE\\LUMO\\NB-3150\\1.00.000\\net]\n"
                 << "EntryName=NB-3150\nUserName=card\nPhoneNumber=#777\nDeviceType=modem\n"
                 << "DeviceName=LUMO CDMA2000 1x Voice Fax Modem\n";
    }
    ~RunFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string path(const char* sub) const { return (root_ / sub).string(); }

private:
    fs::path root_;
};

class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const RunFolder& folder) {
        std::vector<std::string> env = {
            "QT_QPA_PLATFORM=offscreen",
            "HOME=" + folder.path("home"),
            "XDG_RUNTIME_DIR=" + folder.path("run"),
            "XDG_CONFIG_HOME=" + folder.path("cfg"),
            "XDG_DATA_HOME=" + folder.path("data"),
            "NB3150_TEST_EVENT_LOG=" + folder.path("events.log"),
            "NB3150_TEST_MESSAGEBOX_LOG=" + folder.path("boxes.log"),
        };
        if (const char* fonts = std::getenv("FONTCONFIG_PATH")) env.push_back(std::string("FONTCONFIG_PATH=") + fonts);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ == 0) {
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

private:
    pid_t pid_ = -1;
    Clock::time_point started_;
};

bool hasLines(const std::string& file, const std::vector<std::string>& wanted) {
    std::ifstream in(file);
    std::vector<bool> seen(wanted.size());
    for (std::string line; std::getline(in, line);)
        for (std::size_t i = 0; i < wanted.size(); ++i) seen[i] = seen[i] || line == wanted[i];
    for (bool s : seen)
        if (!s) return false;
    return true;
}

// Seconds from the child's start until it is shown and idle; negative on time-out.
double waitUntilIdle(const Child& child, const RunFolder& folder) {
    const auto limit = child.started() + std::chrono::seconds(60);
    while (!hasLines(folder.path("events.log"), {"window", "activity 10"})) {
        if (Clock::now() > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - child.started()).count();
}

// A "VmRSS:" or "RssAnon:" figure of /proc/<pid>/status, in kB.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return -1;
}

// CPU time of all the process's threads so far, in nanoseconds.
double cpuNanoseconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu) total += onCpu;
    }
    return total;
}

void startTo(benchmark::State& state, bool program) {
    double seconds = 0;
    long rss = 0;
    long anon = 0;
    int runs = 0;
    for (auto _ : state) {
        RunFolder folder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        const std::vector<std::string> args =
            program ? std::vector<std::string>{"--workdir", folder.path("work"), "--config",
                                               folder.path("settings.ini"), "--port", card.SlavePath()}
                    : std::vector<std::string>{};
        Child child(program ? NB3150_EXE : NB_FLOOR_EXE, args, folder);
        const double s = waitUntilIdle(child, folder);
        if (s < 0) {
            state.SkipWithError("did not become idle");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settle after idle
        state.SetIterationTime(s);
        seconds += s;
        rss += statusKb(child.pid(), "VmRSS:");
        anon += statusKb(child.pid(), "RssAnon:");
        ++runs;
    }
    state.counters["start_ms"] = 1000 * seconds / runs;
    state.counters["rss_kb"] = static_cast<double>(rss) / runs;
    // The private part; the rest is shared libraries and fonts.
    state.counters["anon_kb"] = static_cast<double>(anon) / runs;
}

void BM_StartToIdle_Program(benchmark::State& state) { startTo(state, true); }
void BM_StartToIdle_FloorWindow(benchmark::State& state) { startTo(state, false); }

// Idle with the 3 s signal poll: the CPU share of one core over three polls.
void BM_IdleCpu_Program(benchmark::State& state) {
    for (auto _ : state) {
        RunFolder folder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        Child child(NB3150_EXE,
                    {"--workdir", folder.path("work"), "--config", folder.path("settings.ini"), "--port",
                     card.SlavePath()},
                    folder);
        if (waitUntilIdle(child, folder) < 0) {
            state.SkipWithError("did not become idle");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = cpuNanoseconds(child.pid());
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(9));
        const double after = cpuNanoseconds(child.pid());
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = 100.0 * (after - before) / 1e9 / wall;
    }
}

} // namespace

BENCHMARK(BM_StartToIdle_Program)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToIdle_FloorWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu_Program)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
