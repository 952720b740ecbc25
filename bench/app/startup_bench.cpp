// Start-up of the program against the simulated card, to the window shown
// and idle, beside a bare Widgets program that shows one window (and beside
// one that also shows a line of Chinese); memory once idle, as resident,
// proportional and private sizes; the CPU the idle program takes with its
// signal poll. The program is started twice: into a program folder it must
// first lay out (the first start after installing) and into one an earlier
// start has laid out (every start after that).
#include "cardsim/sim_card.h"
#include "services/simple_command.h"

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

// A figure of /proc/<pid>/status ("RssAnon:") or smaps_rollup ("Pss:"), in kB.
long procKb(pid_t pid, const char* file, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
    return -1;
}

struct Memory {
    double rss = 0, pss = 0, privateKb = 0, anon = 0;
    void Add(pid_t pid) {
        rss += procKb(pid, "smaps_rollup", "Rss:");
        pss += procKb(pid, "smaps_rollup", "Pss:");
        privateKb += procKb(pid, "smaps_rollup", "Private_Clean:") + procKb(pid, "smaps_rollup", "Private_Dirty:");
        anon += procKb(pid, "status", "RssAnon:");
    }
    // Shared pages (libraries, fonts) count whole in rss, shared out in
    // pss; private is what this process alone costs.
    void Report(benchmark::State& state, int runs) const {
        state.counters["rss_kb"] = rss / runs;
        state.counters["pss_kb"] = pss / runs;
        state.counters["private_kb"] = privateKb / runs;
        state.counters["anon_kb"] = anon / runs;
    }
};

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

enum class Started { FirstProgram, ProgramAgain, Floor, FloorCjk };

std::vector<std::string> ProgramArgs(const RunFolder& folder, const nb::cardsim::SimCard& card) {
    return {"--workdir", folder.path("work"), "--config", folder.path("settings.ini"), "--port", card.SlavePath()};
}

void startTo(benchmark::State& state, Started what) {
    const bool program = what == Started::FirstProgram || what == Started::ProgramAgain;
    double seconds = 0;
    Memory memory;
    int runs = 0;
    for (auto _ : state) {
        RunFolder folder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        if (what == Started::ProgramAgain) {
            Child first(NB3150_EXE, ProgramArgs(folder, card), folder);
            const bool idle = waitUntilIdle(first, folder) >= 0;
            first.Stop();
            std::filesystem::remove(folder.path("events.log"));
            if (!idle) {
                state.SkipWithError("the laying-out start did not become idle");
                return;
            }
        }
        std::vector<std::string> args;
        if (program) args = ProgramArgs(folder, card);
        else if (what == Started::FloorCjk) args = {"--cjk"};
        Child child(program ? NB3150_EXE : NB_FLOOR_EXE, args, folder);
        const double s = waitUntilIdle(child, folder);
        if (s < 0) {
            state.SkipWithError("did not become idle");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // settle after idle
        state.SetIterationTime(s);
        seconds += s;
        memory.Add(child.pid());
        ++runs;
    }
    state.counters["start_ms"] = 1000 * seconds / runs;
    if (program) {
        // The two start-up commands each pause after being written before
        // they look for the answer: fixed waiting, not the program's work.
        const double pauses = 2.0 * std::chrono::duration<double, std::milli>(nb::CSimpleCommand::kTiming.pause).count();
        state.counters["without_card_pauses_ms"] = 1000 * seconds / runs - pauses;
    }
    memory.Report(state, runs);
}

void BM_StartToIdle_Program(benchmark::State& state) { startTo(state, Started::FirstProgram); }
void BM_StartToIdle_ProgramAgain(benchmark::State& state) { startTo(state, Started::ProgramAgain); }
void BM_StartToIdle_FloorWindow(benchmark::State& state) { startTo(state, Started::Floor); }
void BM_StartToIdle_FloorCjkLabel(benchmark::State& state) { startTo(state, Started::FloorCjk); }

// Idle with the 3 s signal poll: the CPU share of one core over three polls.
void BM_IdleCpu_Program(benchmark::State& state) {
    for (auto _ : state) {
        RunFolder folder;
        nb::cardsim::SimCard card;
        if (!card.Start()) {
            state.SkipWithError("no pty");
            return;
        }
        Child child(NB3150_EXE, ProgramArgs(folder, card), folder);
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
BENCHMARK(BM_StartToIdle_ProgramAgain)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToIdle_FloorWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToIdle_FloorCjkLabel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu_Program)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
