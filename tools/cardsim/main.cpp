// nb3150-cardsim: the simulated card as a program, for end-to-end tests of
// the real program and for demos without the card.
#include "cardsim_options.h"
#include "control_server.h"
#include "sim_card.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using nb::cardsim::SimCard;

void logLine(std::string_view text) {
    static std::mutex lock;
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &tm);
    std::lock_guard g(lock);
    std::fprintf(stderr, "%s.%03lld %.*s\n", stamp, static_cast<long long>(ms), static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "nb3150-cardsim: %s\n", message.c_str());
    return 1;
}

// SIGINT and SIGTERM arrive as a readable descriptor, so every loop can
// end cleanly and the link and socket are removed on the way out.
int stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_CLOEXEC);
}

void printHowTo(const nb::cardsim::CardsimOptions& o, const std::string& slave) {
    std::printf("The simulated card is at %s\n", slave.c_str());
    const std::string& port = o.linkPath.empty() ? slave : o.linkPath;
    if (!o.linkPath.empty()) std::printf("  link:    %s -> %s\n", o.linkPath.c_str(), slave.c_str());
    std::printf("  talk:    picocom -b 115200 --omap crlf %s   (or: screen %s 115200)\n", port.c_str(), port.c_str());
    if (!o.controlPath.empty())
        std::printf("  control: socat - UNIX-CONNECT:%s   (type help)\n", o.controlPath.c_str());
    std::printf("Stop with Ctrl+C.\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<nb::cardsim::CardsimOptions> options =
        nb::cardsim::ParseCardsimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return fail(error + " (see --help)");
    if (options->help) {
        std::fputs(nb::cardsim::CardsimUsage().c_str(), stdout);
        return 0;
    }

    ::signal(SIGPIPE, SIG_IGN);  // a reader of our output that goes away must not end the card
    int stopFd = stopSignals();
    if (stopFd < 0) return fail("cannot watch for signals");

    SimCard card;
    card.SetTrafficLog(logLine);
    for (const std::string& command : options->setup) {
        std::string answer = card.Control(command);
        if (answer.rfind("ERROR", 0) == 0) return fail(command + ": " + answer.substr(6));
    }

    if (!card.Start()) return fail("cannot open a pseudo-terminal");
    // Replugging makes a new pty: the link follows it.
    if (!options->linkPath.empty() && !card.KeepLinkAt(options->linkPath, error)) return fail(error);
    // Last: a client that reaches the socket finds the port and its link in place.
    nb::cardsim::ControlServer control;
    if (!options->controlPath.empty() && !control.Open(options->controlPath, error)) return fail(error);
    printHowTo(*options, card.SlavePath());

    if (!options->controlPath.empty()) {
        control.Serve(stopFd, [&card](const std::string& line) { return card.Control(line); });
    } else {
        pollfd p{stopFd, POLLIN, 0};
        while (::poll(&p, 1, -1) < 0) {
        }
    }
    logLine("--- stopping");
    card.Unplug();
    return 0;
}
