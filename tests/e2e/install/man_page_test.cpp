// The manual page made at build time against the usage text it comes
// from, the roff it writes, and the group hints of refused rights.
#include "core/dialup/dial_errors.h"
#include "core/remote/command_line.h"
#include "usage_man_page.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace nb {
namespace {

std::string readFile(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of one section, up to the next.
std::string section(const std::string& page, const std::string& name) {
    const std::string head = ".SH " + name + "\n";
    const auto at = page.find(head);
    if (at == std::string::npos) return {};
    const auto end = page.find("\n.SH ", at + head.size());
    return page.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size() + 1);
}

TEST(ManPage, HasEveryOptionOfTheUsageText) {
    const std::string page = readFile(NB_MAN_PAGE_FILE);
    ASSERT_FALSE(page.empty());
    const std::string usage = UsageText();
    const std::string options = section(page, "OPTIONS");
    const std::string synopsis = section(page, "SYNOPSIS");
    // "  --port TTY   text" in the usage: the option, its argument, its text.
    static const std::regex entry(R"(\n  --([a-z-]+)( [A-Z]+)?\s{2,}([^\n]+))");
    int seen = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), entry); it != std::sregex_iterator(); ++it, ++seen) {
        const std::smatch& m = *it;
        std::string name = "\\fB\\-\\-" + std::regex_replace(m[1].str(), std::regex("-"), "\\-") + "\\fR";
        if (m[2].matched) name += " \\fI" + m[2].str().substr(1) + "\\fR";
        EXPECT_NE(options.find(".TP\n" + name + "\n"), std::string::npos) << name;
        EXPECT_NE(synopsis.find("[" + name + "]"), std::string::npos) << name;
        EXPECT_NE(options.find(RoffEscape(m[3].str())), std::string::npos) << m[3];
    }
    EXPECT_GE(seen, 6);
    EXPECT_EQ(page.rfind(".TH NB3150 1 ", 0), 0u);
    EXPECT_EQ(section(page, "NAME").rfind("nb3150 \\- ", 0), 0u);
    for (const char* name : {"DESCRIPTION", "FILES", "PERMISSIONS"}) EXPECT_NE(section(page, name), "") << name;
    for (const char* group : {"dialout", "dip"}) EXPECT_NE(section(page, "PERMISSIONS").find(group), std::string::npos);
}

TEST(ManPage, RoffFromUsageTextsOfAnyShape) {
    struct Case {
        const char* usage;
        std::vector<const char*> wanted;
    };
    const Case cases[] = {
        // An option's text goes on over the indented lines below it.
        {"Usage: tool [--dir DIR]\nDoes things.\n\n  --dir DIR   where;\n              default here\n",
         {".TP\n\\fB\\-\\-dir\\fR \\fIDIR\\fR\nwhere; default here\n", ".SH NAME\ntool \\- does things\n"}},
        // Text that roff would take for a request or an escape stays text.
        {"Usage: tool\nTool.\n\n  --x   .start and 'quote and back\\slash\n",
         {"\\&.start and 'quote and back\\eslash\n"}},
        {"Usage: tool\nTool.\n\n.dot line\n", {".PP\n\\&.dot line\n"}},
        // A line that is no option is kept as a paragraph, not lost.
        {"Usage: tool\nTool.\n\n  --a   first\nSee also the manual.\n", {".PP\nSee also the manual.\n"}},
        // An option of two values; the lines of one note make one paragraph.
        {"Usage: tool\nTool.\n\n  --pair A B  both\n", {".TP\n\\fB\\-\\-pair\\fR \\fIA\\fR \\fIB\\fR\nboth\n"}},
        {"Usage: tool\nTool.\n\n  --a   first\nOne note\nover two lines.\n\nAnother.\n",
         {".PP\nOne note over two lines.\n.PP\nAnother.\n"}},
        // Without a usage line the page still has its head and name.
        {"", {".TH NB3150 1 ", ".SH NAME\nnb3150 \\- \n"}},
        // An acronym keeps its capitals in the name line.
        {"Usage: tool\nCDMA card tool.\n", {"tool \\- CDMA card tool\n"}},
    };
    const std::string extra = ".SH EXTRA\nkept\n";
    for (const Case& c : cases) {
        const std::string page = UsageToManPage(c.usage, "tool 1.0\n", extra);
        for (const char* wanted : c.wanted) EXPECT_NE(page.find(wanted), std::string::npos) << c.usage << "\n" << page;
        EXPECT_NE(page.find("\"tool 1.0\" \"User Commands\"\n"), std::string::npos) << page;
        ASSERT_GE(page.size(), extra.size());
        EXPECT_EQ(page.substr(page.size() - extra.size()), extra) << page;
    }
}

TEST(PermissionHints, RefusedPppdNamesTheDipGroupAfterTheUsualText) {
    const std::string text = DialErrorText(kDialPppdNotPermitted);
    EXPECT_EQ(text.rfind("没有运行拨号程序 pppd 的权限。\n", 0), 0u) << text;
    EXPECT_NE(text.find("dip"), std::string::npos) << text;
}

} // namespace
} // namespace nb
