/*
 * Turns the program's arguments into a CommandLine, or into an error text at the first word it
 * can't accept. Three tables drive the parser: options that take a value, plain flags, and
 * requests for a running copy with a fixed number of words after them. EarlyExit then acts on the
 * result, printing errors, help or the version and giving the exit code. When it returns nothing,
 * the caller goes on with the options.
 */
#include "core/remote/command_line.h"

#include <array>

namespace nb {
namespace {

// Ties an option's name to the CommandLine member it fills, through a pointer to member, so a new
// option of this kind needs a table row and no parser code.
struct ValueOption {
    const char* name;
    std::string CommandLine::* field;
};

constexpr std::array<ValueOption, 3> kValueOptions = {{
    {"--workdir", &CommandLine::workdir},
    {"--config", &CommandLine::config},
    {"--port", &CommandLine::port},
}};

struct FlagOption {
    const char* name;
    bool CommandLine::* field;
};

constexpr std::array<FlagOption, 3> kFlagOptions = {{
    {"--simulate", &CommandLine::simulate},
    {"--help", &CommandLine::help},
    {"--version", &CommandLine::version},
}};

// Requests for the running copy; the word after "--" is the request's own.
struct RemoteOption {
    const char* name;
    const char* values;  // for the error text; nullptr: none
    std::size_t count;
};

constexpr std::array<RemoteOption, 5> kRemoteOptions = {{
    {"--status", nullptr, 0},
    {"--send-sms", "NUMBER and TEXT", 2},
    {"--dial", "NUMBER", 1},
    {"--connect", nullptr, 0},
    {"--disconnect", nullptr, 0},
}};

} // namespace

// Takes one option per round and moves `i` past the words it used up. On an error it returns at
// once, with the options read so far still in the result.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Cut at the first '=': "--port=/dev/ttyS0" gives "--port", and later '=' signs stay in
        // the value. Without a '=', substr gets npos and returns the whole word.
        const std::string name = arg.substr(0, equals);
        bool known = false;
        for (const ValueOption& option : kValueOptions) {
            if (name != option.name)
                continue;
            known = true;
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next word is taken as it stands, even if it begins with "--".
                value = args[++i];
            } else {
                result.error = name + " needs a value";
                return result;
            }
            // Catches "--port=" as well as an empty word given as the value.
            if (value.empty()) {
                result.error = name + " needs a value";
                return result;
            }
            // An option given twice keeps its last value.
            result.options.*option.field = value;
        }
        for (const FlagOption& option : kFlagOptions) {
            // Compares the whole word and not `name`, so "--help=1" matches no flag and ends as an
            // unknown option. Requests are matched the same way.
            if (arg != option.name)
                continue;
            known = true;
            result.options.*option.field = true;
        }
        for (const RemoteOption& option : kRemoteOptions) {
            if (arg != option.name)
                continue;
            known = true;
            // `remote` holds a single request, so a second one is refused, even the same one
            // again.
            if (!result.options.remote.empty()) {
                result.error = "one request at a time: --" + result.options.remote + " and " + arg;
                return result;
            }
            // Counts the words left after this one: for "--send-sms 10086 hi" at i = 0 that is 3 -
            // 0 - 1 = 2, just enough. A request with a count of 0 can't fail here, so its null
            // `values` never reaches the error text.
            if (args.size() - i - 1 < option.count) {
                result.error = arg + " needs " + option.values;
                return result;
            }
            // Drops the leading "--", so "--send-sms" is stored as "send-sms".
            result.options.remote = arg.substr(2);
            result.options.remoteArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                             args.begin() + static_cast<std::ptrdiff_t>(i + 1 + option.count));
            // Steps over the request's words so that they aren't parsed as options; a message text
            // of "--help" is sent as text.
            i += option.count;
        }
        if (!known) {
            result.error = "unknown option: " + arg;
            return result;
        }
    }
    return result;
}

CommandLineResult ParseCommandLine(int argc, char** argv)
{
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// Written by hand: an option added to the tables above must be added here too. EarlyExit prints it
// for --help and after every error.
std::string UsageText()
{
    return "Usage: nb3150 [--workdir DIR] [--config FILE] [--port TTY] [--simulate] [--help] [--version]"
           " [--status] [--send-sms NUMBER TEXT] [--dial NUMBER] [--connect] [--disconnect]\n"
           "Manager for the LUMO NB-3150 CDMA2000 1x card: data connection, short messages,\n"
           "voice calls, phone book and call history.\n"
           "\n"
           "  --workdir DIR   program folder (skins, sounds, help, database);\n"
           "                  default $XDG_DATA_HOME/lumo-nb3150\n"
           "  --config FILE   settings file; default $XDG_CONFIG_HOME/lumo-nb3150/settings.ini\n"
           "  --port TTY      serial port of the card, instead of looking for it\n"
           "  --simulate      run against a simulated card and data link, in a demo program folder\n"
           "  --help          show this text and exit\n"
           "  --version       show the version and exit\n"
           "  --status        print the card, RUIM, signal, activity, connection and messages\n"
           "                  waiting, one \"key: value\" line each\n"
           "  --send-sms NUMBER TEXT  send TEXT to NUMBER through the message page, as if typed\n"
           "                  there, and print the outcome\n"
           "  --dial NUMBER   put NUMBER on the dial pad; the call starts when you press 拨打\n"
           "  --connect       connect to the data service through the dial-up page\n"
           "  --disconnect    end the data connection\n"
           "\n"
           "--status, --send-sms, --dial, --connect and --disconnect are requests to the copy\n"
           "already running on this desktop. They exit with 0 when carried out, 1 when refused\n"
           "or failed, and 2 when the program is not running.\n";
}

std::string VersionText()
{
    return "nb3150 1.0 (1.0.2.0)\n";
}

// An error goes first, so a bad line exits with 2 even if it also asked for help. With both --help
// and --version, the help text is printed.
std::optional<int> EarlyExit(const CommandLineResult& result, std::ostream& out, std::ostream& err)
{
    if (!result.error.empty()) {
        err << "nb3150: " << result.error << "\n" << UsageText();
        return 2;
    }
    if (result.options.help) {
        out << UsageText();
        return 0;
    }
    if (result.options.version) {
        out << VersionText();
        return 0;
    }
    return std::nullopt;
}

} // namespace nb
