/*
 * Turns the simulator's arguments into a CardsimOptions: two paths, a help flag and a list of
 * control commands. Most options are only rewritten as control command lines in setup, without a
 * check of their values here. Options on their own add their command as they are met, while the
 * pairs for chunks and send status are collected first and added as one command each after the
 * last argument.
 */
#include "cardsim_options.h"

#include "control_commands.h"

#include <map>

namespace nb::cardsim {
namespace {

// Options that become one control command each.
const std::map<std::string, std::string>& valueOptions() {
    static const std::map<std::string, std::string> m = {
        {"--signal", "signal"}, {"--volume", "volume"}, {"--ruim", "ruim"}, {"--pin", "pin"}, {"--attempts", "attempts"},
    };
    return m;
}

// The mapped text is a complete command, so these options take no value; "--echo=1" matches no
// branch and is reported as unknown.
const std::map<std::string, std::string>& switchOptions() {
    static const std::map<std::string, std::string> m = {
        {"--echo", "echo on"}, {"--auto-answer", "autoanswer on"}, {"--silent", "silent on"},
    };
    return m;
}

} // namespace

std::string CardsimUsage() {
    // The defaults in brackets repeat the initial values in CardState and have to be changed
    // together with them.
    return std::string(
               "Usage: nb3150-cardsim [OPTION]...\n"
               "A simulated LUMO NB-3150 card on a pseudo-terminal, for tests and demos.\n"
               "\n"
               "  --link PATH           make PATH a symbolic link to the card's port\n"
               "  --control PATH        take control commands on a Unix socket at PATH\n"
               "  --signal N            signal reading 0..31, or 99 for none (31)\n"
               "  --volume N            volume 0..4 (2)\n"
               "  --ruim STATE          NOLOCK, READY, NORUIM, PIN, PUK or LOCK (NOLOCK)\n"
               "  --pin PIN             the RUIM's PIN (1234)\n"
               "  --attempts N          PIN attempts left (3)\n"
               "  --echo                echo command lines\n"
               "  --chunk N             send replies in N-byte pieces\n"
               "  --delay MS            pause between two pieces\n"
               "  --send-status D       at+smss? digit after a send: 1 sent, 2 failed, 6 unsupported (1)\n"
               "  --sending-polls N     polls after a send that still answer 3 (0)\n"
               "  --auto-answer         the far end answers dialled calls at once\n"
               "  --silent              answer nothing\n"
               "  --store NUMBER:TEXT   a message on the RUIM at start (repeatable)\n"
               "  --help                this text\n"
               "\n"
               "Control commands, one per line; each is answered with one line:\n") +
           kControlHelp +
           "\nEverything the card receives (-->), sends (<--) and is told (ctl) is logged on stderr.\n";
}

// Stops at the first bad argument, with the reason in error and no options returned.
std::optional<CardsimOptions> ParseCardsimOptions(const std::vector<std::string>& args, std::string& error) {
    CardsimOptions o;
    // These defaults fill in the half of a pair that was not given: "--delay 50" alone becomes
    // "chunk 0 50", and "--sending-polls 2" alone becomes "sendstatus 1 2".
    std::string chunk = "0", delay = "0", sendStatus = "1", sendingPolls = "0";
    bool chunkGiven = false, statusGiven = false;
    // Maps an option to the string it fills and, for the paired ones, the flag that says its
    // command is needed. The pointers lead to the locals above, so the map must not outlive this
    // call.
    const std::map<std::string, std::pair<std::string*, bool*>> plain = {
        {"--link", {&o.linkPath, nullptr}},         {"--control", {&o.controlPath, nullptr}},
        {"--chunk", {&chunk, &chunkGiven}},         {"--delay", {&delay, &chunkGiven}},
        {"--send-status", {&sendStatus, &statusGiven}}, {"--sending-polls", {&sendingPolls, &statusGiven}},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> given;
        // Splits at the first "=" only, so "--store=12:a=b" gives the name "--store" and the value
        // "12:a=b".
        if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            given = name.substr(eq + 1);
            name.resize(eq);
        }
        auto takeValue = [&]() -> bool {
            // The next argument is taken whatever it looks like: "--link --echo" makes "--echo"
            // the path. Moving i on keeps it from being read again as an option. A value after "="
            // comes first, even an empty one.
            if (!given && i + 1 < args.size()) given = args[++i];
            if (!given) error = name + " needs a value";
            return given.has_value();
        };
        if (name == "--help" && !given) {
            o.help = true;
        } else if (auto s = switchOptions().find(name); s != switchOptions().end() && !given) {
            o.setup.push_back(s->second);
        } else if (auto v = valueOptions().find(name); v != valueOptions().end()) {
            if (!takeValue()) return std::nullopt;
            o.setup.push_back(v->second + " " + *given);
        } else if (name == "--store") {
            if (!takeValue()) return std::nullopt;
            // The first colon ends the number, so the text may hold more of them: "12:at 5:30"
            // becomes "store 12 at 5:30".
            std::size_t colon = given->find(':');
            if (colon == std::string::npos) {
                error = "--store takes NUMBER:TEXT";
                return std::nullopt;
            }
            o.setup.push_back("store " + given->substr(0, colon) + " " + given->substr(colon + 1));
        } else if (auto p = plain.find(name); p != plain.end()) {
            if (!takeValue()) return std::nullopt;
            *p->second.first = *given;
            if (p->second.second) *p->second.second = true;
        } else {
            // Shows the argument as typed, with any "=" part that was cut from name.
            error = "unknown option " + args[i];
            return std::nullopt;
        }
    }
    // Added last, so these commands follow the others wherever their options stood. If an option
    // is repeated, its last value counts.
    if (chunkGiven) o.setup.push_back("chunk " + chunk + " " + delay);
    if (statusGiven) o.setup.push_back("sendstatus " + sendStatus + " " + sendingPolls);
    return o;
}

} // namespace nb::cardsim
