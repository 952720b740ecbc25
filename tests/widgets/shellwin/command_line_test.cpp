/*
 * Checks how command line words become options and which of them end the program before it starts.
 * A table feeds argument lists to ParseCommandLine and compares either the parsed options or the
 * presence of an error. The parsed result then goes to EarlyExit, which writes to the given
 * streams and returns an exit code, or nothing when the program should go on.
 */
#include "core/remote/command_line.h"

#include <gtest/gtest.h>
#include <sstream>

namespace nb {
namespace {

TEST(CommandLineTest, Table)
{
    // Fields left out of an expected value keep their defaults, so a row also proves that no other
    // option was touched. For a repeated option the last one wins: "--port a --port b" gives "b".
    const struct {
        std::vector<std::string> args;
        CommandLine expected;
        bool error;
    } cases[] = {
        {{}, {}, false},
        {{"--workdir", "/w", "--config", "c.ini", "--port", "/dev/ttyS1"}, {"/w", "c.ini", "/dev/ttyS1"}, false},
        {{"--workdir=/a b", "--port=/dev/pts/3"}, {"/a b", "", "/dev/pts/3"}, false},
        {{"--simulate"}, {.simulate = true}, false},
        {{"--help"}, {.help = true}, false},
        {{"--version", "--simulate"}, {.simulate = true, .version = true}, false},
        {{"--port", "a", "--port", "b"}, {.port = "b"}, false},
        {{"--workdir"}, {}, true},
        {{"--workdir="}, {}, true},
        {{"--config", ""}, {}, true},
        {{"--bogus"}, {}, true},
        {{"-h"}, {}, true},
        {{"extra"}, {}, true},
        {{"--simulate=yes"}, {}, true},
        {{"--help", "--nope"}, {}, true},
    };
    for (const auto& c : cases) {
        const CommandLineResult result = ParseCommandLine(c.args);
        std::string line;
        // The arguments are joined again only to name the failing row in the message.
        for (const std::string& arg : c.args)
            line += arg + ' ';
        EXPECT_EQ(!result.error.empty(), c.error) << line << result.error;
        // A row with an error promises nothing about the options, so they are not compared.
        if (c.error)
            continue;
        EXPECT_EQ(result.options.workdir, c.expected.workdir) << line;
        EXPECT_EQ(result.options.config, c.expected.config) << line;
        EXPECT_EQ(result.options.port, c.expected.port) << line;
        EXPECT_EQ(result.options.simulate, c.expected.simulate) << line;
        EXPECT_EQ(result.options.help, c.expected.help) << line;
        EXPECT_EQ(result.options.version, c.expected.version) << line;
    }
}

TEST(CommandLineTest, EarlyExits)
{
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(EarlyExit(ParseCommandLine({"--bogus"}), out, err), 2);
    EXPECT_NE(err.str().find("--bogus"), std::string::npos);
    EXPECT_NE(err.str().find("Usage:"), std::string::npos);
    EXPECT_TRUE(out.str().empty());

    // The stream is emptied here so that the later check on err covers just the help and version
    // runs.
    err.str({});
    EXPECT_EQ(EarlyExit(ParseCommandLine({"--help"}), out, err), 0);
    EXPECT_EQ(out.str(), UsageText());
    out.str({});
    EXPECT_EQ(EarlyExit(ParseCommandLine({"--version"}), out, err), 0);
    EXPECT_EQ(out.str(), VersionText());
    EXPECT_TRUE(err.str().empty());

    // An empty optional means start normally, which differs from 0, an exit with success.
    EXPECT_EQ(EarlyExit(ParseCommandLine({"--simulate"}), out, err), std::nullopt);
}

TEST(CommandLineTest, UsageNamesEveryOption)
{
    for (const char* option : {"--workdir", "--config", "--port", "--simulate", "--help", "--version"})
        EXPECT_NE(UsageText().find(option), std::string::npos) << option;
}

} // namespace
} // namespace nb
