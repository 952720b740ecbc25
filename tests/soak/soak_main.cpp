// The soak: the built program against the simulated card for minutes, one
// random action every second (rings, missed calls, incoming messages,
// reads, sends, calls). Afterwards its resident memory has grown by at most
// 5 % since the warm-up, no thread or descriptor has leaked, and every event
// the card produced is in the database exactly once.
//
//   nb3150_soak [--minutes M] [--seed N]     (default 8 minutes)
#include "process_figures.h"
#include "soak_actions.h"
#include "soak_rig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace nb::soak {
namespace {

struct Options {
    double minutes = 8;
    unsigned seed = 20031029;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        char* end = nullptr;
        if (a == "--minutes") o.minutes = std::strtod(argv[++i], &end);
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(argv[++i], &end, 10));
        else return false;
        if (!end || *end) return false;
    }
    return o.minutes > 0 && o.minutes <= 60;
}

// Lowest of a few readings while idle: a transaction's worker that happens
// to run at one moment is not a leak.
ProcessFigures idleFigures(SoakRig& rig) {
    ProcessFigures low = ReadProcessFigures(rig.ProgramPid());
    for (int k = 0; k < 10; ++k) {
        std::this_thread::sleep_for(300ms);
        const ProcessFigures f = ReadProcessFigures(rig.ProgramPid());
        low.residentKb = std::min(low.residentKb, f.residentKb);
        low.threads = std::min(low.threads, f.threads);
        low.descriptors = std::min(low.descriptors, f.descriptors);
    }
    return low;
}

// Each expected value once in `stored`, and nothing else there.
bool exactlyOnce(const char* what, const std::vector<std::string>& expected, const std::vector<std::string>& stored) {
    std::map<std::string, int> counts;
    for (const auto& s : stored) ++counts[s];
    bool ok = stored.size() == expected.size();
    for (const auto& e : expected) ok = ok && counts[e] == 1;
    std::printf("  %-34s %zu expected, %zu stored: %s\n", what, expected.size(), stored.size(),
                ok ? "each exactly once" : "MISMATCH");
    return ok;
}

int run(const Options& o) {
    SoakRig rig;
    if (!rig.Start(60s)) {
        std::printf("soak: the program did not start against the simulated card\n");
        return 1;
    }
    SoakActions actions(rig, o.seed);
    const auto length = std::chrono::milliseconds(static_cast<long long>(o.minutes * 60000));
    const auto start = std::chrono::steady_clock::now();
    const auto warmEnd = start + length / 8;
    const auto end = start + length;
    ProcessFigures warm;
    bool warmed = false;
    bool ok = true;
    while (ok && std::chrono::steady_clock::now() < end) {
        if (!warmed && std::chrono::steady_clock::now() >= warmEnd) {
            ok = actions.ReadAll();
            warm = idleFigures(rig);
            warmed = true;
            continue;
        }
        ok = actions.RunOne() && rig.ProgramRunning();
        std::this_thread::sleep_for(1s);
    }
    ok = ok && actions.ReadAll();
    const ProcessFigures last = idleFigures(rig);
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);

    std::printf("soak: %d actions in %lld s (seed %u)%s%s\n", actions.count(), static_cast<long long>(took.count()),
                o.seed, ok ? "" : "; STOPPED: ", ok ? "" : actions.failure().c_str());
    const bool running = rig.ProgramRunning();
    const auto boxes = rig.Boxes();
    std::printf("  program still running: %s; message boxes: %zu\n", running ? "yes" : "NO", boxes.size());
    for (const auto& b : boxes) std::printf("    box: %s\n", b.c_str());
    const double growth = warm.residentKb > 0 ? 100.0 * (last.residentKb - warm.residentKb) / warm.residentKb : 100;
    std::printf("  VmRSS after warm-up %ld kB, at the end %ld kB: %+.1f %%\n", warm.residentKb, last.residentKb, growth);
    std::printf("  threads %d -> %d, descriptors %d -> %d\n", warm.threads, last.threads, warm.descriptors,
                last.descriptors);
    bool pass = ok && running && boxes.empty() && growth <= 5.0 && last.threads <= warm.threads &&
                last.descriptors <= warm.descriptors;
    pass = exactlyOnce("missed calls (phone_recept_no)", actions.missed, rig.Column("phone_recept_no", "MobilePhone")) && pass;
    pass = exactlyOnce("messages read (sms_get)", actions.received, rig.Column("sms_get", "Notes")) && pass;
    pass = exactlyOnce("messages sent (sms_send)", actions.sent, rig.Column("sms_send", "MobilePhone")) && pass;
    pass = exactlyOnce("calls dialled (phone_call)", actions.dialled, rig.Column("phone_call", "MobilePhone")) && pass;
    std::printf("soak: %s\n", pass ? "PASSED" : "FAILED");
    return pass ? 0 : 1;
}

} // namespace
} // namespace nb::soak

int main(int argc, char** argv) {
    nb::soak::Options options;
    if (!nb::soak::parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--minutes M (0..60, default 8)] [--seed N]\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return nb::soak::run(options);
}
