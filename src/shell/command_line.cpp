/*
 * Turns the program's arguments into options or an error text, and decides whether the program
 * should end before it starts its work. Two tables map option names to members of CommandLine, and
 * the parser walks them for each argument. Parsing stops at the first error; EarlyExit then turns
 * the result into output and an exit code.
 */
#include "shell/command_line.h"

#include <array>

namespace nb {
namespace {

struct ValueOption {
    const char* name;
    std::string CommandLine::* field;
};

// The size must match the rows: a spare entry would have a null name, which cannot be compared
// with a std::string. A new option also needs its line in UsageText.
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

} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without an equals sign find gives npos and the name is the whole argument. Only the
        // first sign splits, so --config=a=b gives the value a=b.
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
                // Takes the next argument whatever it looks like and skips it in the outer loop:
                // --port --simulate sets the port to --simulate and leaves the flag off.
                value = args[++i];
            } else {
                result.error = name + " needs a value";
                return result;
            }
            if (value.empty()) {
                result.error = name + " needs a value";
                return result;
            }
            // A repeated option overwrites the earlier value, so the last one wins.
            result.options.*option.field = value;
        }
        for (const FlagOption& option : kFlagOptions) {
            // Compares the whole argument, not the name, so --help=1 matches no flag and ends as
            // an unknown option.
            if (arg != option.name)
                continue;
            known = true;
            result.options.*option.field = true;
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
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

std::string UsageText()
{
    return "Usage: nb3150 [--workdir DIR] [--config FILE] [--port TTY] [--simulate] [--help] [--version]\n"
           "Manager for the LUMO NB-3150 CDMA2000 1x card: data connection, short messages,\n"
           "voice calls, phone book and call history.\n"
           "\n"
           "  --workdir DIR   program folder (skins, sounds, help, database);\n"
           "                  default $XDG_DATA_HOME/lumo-nb3150\n"
           "  --config FILE   settings file; default $XDG_CONFIG_HOME/lumo-nb3150/settings.ini\n"
           "  --port TTY      serial port of the card, instead of looking for it\n"
           "  --simulate      run against a simulated card, in a demo program folder\n"
           "  --help          show this text and exit\n"
           "  --version       show the version and exit\n";
}

std::string VersionText()
{
    return "nb3150 1.0 (1.0.2.0)\n";
}

// An empty optional means the program should go on. Errors are looked at first, so --help followed
// by a bad option prints the error to err and returns 2; help comes before version when both are
// set.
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
