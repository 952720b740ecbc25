// Start-up of the program against the simulated card, each figure beside
// its floor measured in the same round: a bare Widgets program that shows
// one window, and one that also shows a line of Chinese (the font database
// and one CJK face the program cannot do without).
//
// BM_StartUp, one round per repetition: the first start (which lays out the
// program folder), then a start into the laid-out folder timed to the
// splash's first paint and to idle, the same without the settling pauses of
// the start-up commands (a test-only switch; the floor is unchanged), and
// the floors. Memory once idle as resident anonymous and file-backed sizes,
// and the number of shared libraries mapped.
//
// BM_IdleCpu: the CPU the idle program takes with its 3 s signal poll over
// 60 s, from /proc/PID/stat (which counts threads that have already ended),
// beside the floor's over the same 60 s.
#include "cardsim/sim_card.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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
    Child(const std::string& program, const std::vector<std::string>& args, const RunFolder& folder,
          std::vector<std::string> extraEnv = {}) {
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
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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
        Stop();
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Asks the program to close as the desktop would, so that it leaves
    // its folder as a user's closed program does.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (Clock::now() > limit) return;  // the destructor kills it
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pid_ = -1;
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
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

// Milliseconds from the child's start until the event log holds `lines`; negative on time-out.
double msUntil(const Child& child, const RunFolder& folder, const std::vector<std::string>& lines) {
    const auto limit = child.started() + std::chrono::seconds(60);
    while (!hasLines(folder.path("events.log"), lines)) {
        if (Clock::now() > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - child.started()).count();
}

const std::vector<std::string> kIdle = {"window", "activity 10"};

// A figure of /proc/<pid>/status ("RssAnon:"), in kB.
long statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return -1;
}

// Shared objects mapped, each file once.
long libraryCount(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file.find(".so") != std::string::npos) files.insert(file);
    }
    return static_cast<long>(files.size());
}

struct Started {
    double firstPixelMs = -1, idleMs = -1;
    long anonKb = 0, fileKb = 0, libraries = 0;
};

// One start until idle; memory after a short settle.
Started startOnce(const std::string& program, const std::vector<std::string>& args, const RunFolder& folder,
                  const char* firstPixel, std::vector<std::string> env = {}) {
    fs::remove(folder.path("events.log"));
    Child child(program, args, folder, std::move(env));
    Started s;
    s.firstPixelMs = msUntil(child, folder, {firstPixel});
    s.idleMs = msUntil(child, folder, kIdle);
    if (s.idleMs < 0) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.anonKb = statusKb(child.pid(), "RssAnon:");
    s.fileKb = statusKb(child.pid(), "RssFile:") + statusKb(child.pid(), "RssShmem:");
    s.libraries = libraryCount(child.pid());
    child.Stop();
    return s;
}

std::vector<std::string> ProgramArgs(const RunFolder& folder, const nb::cardsim::SimCard& card) {
    return {"--workdir", folder.path("work"), "--config", folder.path("settings.ini"), "--port", card.SlavePath()};
}

void report(benchmark::State& state, const std::string& name, const Started& s) {
    state.counters[name + "_first_pixel_ms"] = s.firstPixelMs;
    state.counters[name + "_idle_ms"] = s.idleMs;
    state.counters[name + "_rss_anon_kb"] = static_cast<double>(s.anonKb);
    state.counters[name + "_rss_file_kb"] = static_cast<double>(s.fileKb);
    state.counters[name + "_libs"] = static_cast<double>(s.libraries);
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        RunFolder folder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        const Started first = startOnce(NB3150_EXE, ProgramArgs(folder, card), folder, "splash");
        const Started program = startOnce(NB3150_EXE, ProgramArgs(folder, card), folder, "splash");
        const Started unpaused = startOnce(NB3150_EXE, ProgramArgs(folder, card), folder, "splash",
                                           {"NB3150_TEST_NO_COMMAND_PAUSES=1"});
        const Started floor = startOnce(NB_FLOOR_EXE, {}, folder, "window");
        const Started floorCjk = startOnce(NB_FLOOR_EXE, {"--cjk"}, folder, "window");
        if (first.idleMs < 0 || program.idleMs < 0 || unpaused.idleMs < 0 || floor.idleMs < 0 || floorCjk.idleMs < 0) {
            state.SkipWithError("a start did not become idle");
            return;
        }
        state.SetIterationTime(program.idleMs / 1000);
        state.counters["first_start_idle_ms"] = first.idleMs;
        report(state, "program", program);
        state.counters["program_nopause_idle_ms"] = unpaused.idleMs;
        report(state, "floor", floor);
        report(state, "floorcjk", floorCjk);
        state.counters["x_first_pixel"] = program.firstPixelMs / floorCjk.firstPixelMs;
        state.counters["x_idle_nopause"] = unpaused.idleMs / floorCjk.idleMs;
        state.counters["x_rss"] = static_cast<double>(program.anonKb + program.fileKb) /
                                  static_cast<double>(floorCjk.anonKb + floorCjk.fileKb);
    }
}

// User and system time of the whole process so far, ended threads included, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return -1;
    std::istringstream fields(stat.substr(paren + 2));
    std::string field;
    double utime = 0, stime = 0;
    // Fields 3.. after the name; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::strtod(field.c_str(), nullptr);
        if (i == 15) stime = std::strtod(field.c_str(), nullptr);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_IdleCpu(benchmark::State& state) {
    for (auto _ : state) {
        RunFolder folder, floorFolder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        Child program(NB3150_EXE, ProgramArgs(folder, card), folder);
        Child floor(NB_FLOOR_EXE, {"--cjk"}, floorFolder);
        if (msUntil(program, folder, kIdle) < 0 || msUntil(floor, floorFolder, kIdle) < 0) {
            state.SkipWithError("did not become idle");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double before = cpuSeconds(program.pid()), floorBefore = cpuSeconds(floor.pid());
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(60));
        const double after = cpuSeconds(program.pid()), floorAfter = cpuSeconds(floor.pid());
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["program_cpu_percent"] = 100.0 * (after - before) / wall;
        state.counters["floorcjk_cpu_percent"] = 100.0 * (floorAfter - floorBefore) / wall;
    }
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_StartUp)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
