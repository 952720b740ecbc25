// The Debian package as built: its control fields, the files it lays out,
// the icons rendered for it and the udev rule it installs.
#include "child_process.h"

#include <array>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace nb::test {
namespace {
namespace fs = std::filesystem;

// No test here fills kRoot: it must already hold the unpacked package, while control fields,
// owners and conffiles are read from the .deb itself.
const fs::path kPackage = NB_PACKAGE_DIR "/nb3150.deb";
const fs::path kRoot = NB_PACKAGE_DIR "/root";

// With a single field named, dpkg-deb prints the bare value and a newline, without the "Package:"
// prefix. A failed run is recorded, but the test goes on with whatever was printed.
std::string controlField(const char* field) {
    const Captured c = Capture({"dpkg-deb", "-f", kPackage.string(), field});
    EXPECT_TRUE(WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0) << c.output;
    return c.output;
}

// "a (>= 1), b | c" gives {a, b, c}.
std::set<std::string> packageNames(const std::string& field) {
    // The optional group swallows the version in brackets, so that it isn't taken for a package:
    // "libc6 (>= 2.34), ppp" gives libc6 and ppp, where a bare name pattern would also give 2.34.
    static const std::regex name(R"(([a-z0-9][a-z0-9+.-]+)(\s*\([^)]*\))?)");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(field.begin(), field.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(Package, DependsOnRuntimePackagesOnly) {
    const std::set<std::string> depends = packageNames(controlField("Depends"));
    // Names are compared whole, so libqt6widgets6t64 would not count as libqt6widgets6.
    for (const char* needed : {"libqt6widgets6", "libqt6svg6", "libqt6multimedia6",
                               "libsqlite3-0", "libqt6keychain1", "ppp"})
        EXPECT_EQ(depends.count(needed), 1u) << needed;
    for (const std::string& name : depends) {
        EXPECT_EQ(name.find("-dev"), std::string::npos) << name;
        EXPECT_NE(name, "googletest");
    }
    // The whole set is compared, so one recommendation more fails as surely as one less; versions
    // play no part.
    EXPECT_EQ(packageNames(controlField("Recommends")), (std::set<std::string>{"fonts-noto-cjk", "pkexec"}));
    EXPECT_EQ(controlField("Package"), "nb3150\n");
}

TEST(Package, LaysOutProgramDataAndDesktopFiles) {
    for (const char* file : {
             "usr/bin/nb3150",
             "usr/bin/nb3150-cardsim",
             "usr/share/lumo-nb3150/skin/经典/main.000",
             "usr/share/lumo-nb3150/skin/夜色/main.000",
             "usr/share/lumo-nb3150/help/index.html",
             "usr/share/lumo-nb3150/art/nb3150.svg",
             "usr/share/applications/nb3150.desktop",
             "usr/share/metainfo/com.lumo.nb3150.metainfo.xml",
             "usr/share/icons/hicolor/scalable/apps/nb3150.svg",
             "usr/share/man/man1/nb3150.1",
             "usr/lib/udev/rules.d/60-nb3150.rules",
             "usr/libexec/nb3150-dial-setup",
             "usr/libexec/nb3150-demo-pppd",
             "usr/share/polkit-1/actions/com.lumo.nb3150.dial-setup.policy",
             "etc/ppp/peers/nb3150",
             "etc/chatscripts/nb3150",
         })
        EXPECT_TRUE(fs::is_regular_file(kRoot / file)) << file;
    for (const char* folder : {"usr/share/lumo-nb3150/sound/ring", "usr/share/lumo-nb3150/sound/sms"}) {
        EXPECT_TRUE(fs::is_directory(kRoot / folder)) << folder;
        // An empty folder would pass the check above, and the program would have no sounds to
        // offer. On a missing folder is_empty throws, which also fails the test.
        EXPECT_FALSE(fs::is_empty(kRoot / folder)) << folder;
    }
    // What only builds the data stays behind.
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "usr/share/lumo-nb3150")) {
        const std::string ext = entry.path().extension().string();
        EXPECT_TRUE(ext != ".py" && ext != ".cmake") << entry.path();
    }
    const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // Masking first leaves the read and write bits out of it; all three execute bits must be set,
    // not just one.
    EXPECT_EQ(fs::status(kRoot / "usr/bin/nb3150").permissions() & exec, exec);
}

// Gives an empty string when the file can't be opened, so a caller that looks for the absence of
// something must rule that out first.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The variables that let a test watch and work the program's windows, and
// the command feed's own log word, are only in its test build.
TEST(Package, InstalledProgramHoldsNoTestHook) {
    const std::string installed = readBytes(kRoot / "usr/bin/nb3150");
    const std::string testBuild = readBytes(NB3150_TEST_EXE);
    // Every search for a hook would come up empty in an unread file and pass, so the test stops
    // here instead.
    ASSERT_FALSE(installed.empty());
    for (const char* hook : {"NB3150_TEST_EVENT_LOG", "NB3150_TEST_MESSAGEBOX_LOG", "NB3150_TEST_COMMANDS",
                             "NB3150_TEST_DIAL_SETUP", "NB3150_TEST_HEARTBEAT_LOG", "NB3150_TEST_NO_COMMAND_PAUSES",
                             "NB3150_TEST_PROBE_PAUSE_MS", "NB3150_TEST_PIN_ANSWERS", "NB3150_TEST_RING_SECOND_MS",
                             "feed-miss "}) {
        EXPECT_EQ(installed.find(hook), std::string::npos) << hook;
        // Shows that the word is still the one in use: after a rename, the absence checked above
        // would prove nothing.
        EXPECT_NE(testBuild.find(hook), std::string::npos) << hook;
    }
    // Catches a hook that was added without being listed above. "feed-miss " lacks this prefix, so
    // only its list entry covers it.
    EXPECT_EQ(installed.find("NB3150_TEST_"), std::string::npos);
}

// Width, height and colour type from a PNG's header chunk.
std::array<unsigned, 3> pngHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 26 bytes reach just past the colour type: 8 of signature, 4 of chunk length, "IHDR" at 12,
    // width at 16, height at 20, bit depth at 24 and colour type at 25.
    std::array<unsigned char, 26> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    // A short or missing file fails the read and gives zeros, which match no expected size.
    if (!in || std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return {0, 0, 0};
    const auto be32 = [&](int at) {
        // PNG numbers have their high byte first: 0, 0, 1, 0 is 256. The casts keep a high byte of
        // 128 or more from being shifted into the sign of an int.
        return unsigned(bytes[at]) << 24 | unsigned(bytes[at + 1]) << 16 | unsigned(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    return {be32(16), be32(20), bytes[25]};
}

TEST(Package, IconsAreSquarePngsOfTheirSizeWithTransparency) {
    // PNG colour type 6 is RGB with an alpha channel; the test asks for the channel, not for
    // pixels that use it.
    constexpr unsigned kRgba = 6;
    for (unsigned size : {48u, 256u}) {
        const fs::path png = kRoot / ("usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                                      "/apps/nb3150.png");
        EXPECT_EQ(pngHeader(png), (std::array<unsigned, 3>{size, size, kRgba})) << png;
    }
}

// One rule's key, attribute, operator and value, in udev's own syntax.
struct RuleKey {
    // ATTRS{prod_id1}=="x" is split into ATTRS, prod_id1, == and x; the attribute is empty for a
    // key without braces.
    std::string key, attribute, op, value;
};

// The first item that is no key sets the error and empties the result; on success the error is
// left untouched, so the caller passes in an empty one. Items are cut at commas before they are
// matched, so a value with a comma in it is refused.
std::vector<RuleKey> parseRule(const std::string& line, std::string& error) {
    // The raw string needs its own delimiter because the pattern itself contains a bracket
    // followed by a quote, which would end a plain one.
    static const std::regex pair(R"re(^\s*([A-Z_]+)(?:\{([^}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*$)re");
    std::vector<RuleKey> keys;
    std::stringstream in(line);
    for (std::string item; std::getline(in, item, ',');) {
        std::smatch m;
        if (!std::regex_match(item, m, pair)) {
            error = "not a key: " + item;
            return {};
        }
        keys.push_back({m[1], m[2], m[3], m[4]});
    }
    return keys;
}

bool isMatch(const std::string& op) { return op == "==" || op == "!="; }

// Keys that only compare, only assign, and which of them name an attribute.
void checkKeys(const std::vector<RuleKey>& keys, const std::string& line) {
    static const std::set<std::string> matchOnly = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "SUBSYSTEM",
                                                    "SUBSYSTEMS", "DRIVER", "DRIVERS", "ATTRS", "TAGS",
                                                    "TEST", "PROGRAM", "RESULT", "CONST"};
    static const std::set<std::string> assignOnly = {"OWNER", "GROUP", "MODE", "RUN", "LABEL", "GOTO",
                                                     "IMPORT", "OPTIONS", "SECLABEL"};
    static const std::set<std::string> either = {"NAME", "SYMLINK", "ATTR", "SYSCTL", "ENV", "TAG"};
    static const std::set<std::string> withAttribute = {"ATTR", "ATTRS", "SYSCTL", "ENV", "TEST",
                                                        "IMPORT", "RUN", "SECLABEL", "CONST"};
    for (const RuleKey& k : keys) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(matchOnly.count(k.key) || assignOnly.count(k.key) || either.count(k.key)) << k.key;
        if (matchOnly.count(k.key)) {
            EXPECT_TRUE(isMatch(k.op)) << k.key << k.op;
        }
        if (assignOnly.count(k.key)) {
            EXPECT_FALSE(isMatch(k.op)) << k.key << k.op;
        }
        // Holds both ways: ATTRS without braces fails, and so does KERNEL with them.
        EXPECT_EQ(!k.attribute.empty(), withAttribute.count(k.key) == 1) << k.key;
    }
}

// Keys with an attribute are filed as written, such as "ATTRS{prod_id1}", which keeps two ATTRS
// apart. When the same key comes twice, the last one wins.
std::map<std::string, RuleKey> byKey(const std::vector<RuleKey>& keys) {
    std::map<std::string, RuleKey> out;
    for (const RuleKey& k : keys) out[k.attribute.empty() ? k.key : k.key + "{" + k.attribute + "}"] = k;
    return out;
}

TEST(Package, UdevRuleGivesTheCardToDialoutWithAStableName) {
    std::ifstream in(kRoot / "usr/lib/udev/rules.d/60-nb3150.rules");
    ASSERT_TRUE(in);
    std::vector<std::vector<RuleKey>> rules;
    for (std::string line; std::getline(in, line);) {
        // The USB example in a comment must be a working rule as well.
        const bool example = line.rfind("# SUBSYSTEM", 0) == 0;
        // Must come before the comment check below, which would otherwise skip the example.
        if (example) line = line.substr(2);
        if (line.empty() || line[0] == '#') continue;
        std::string error;
        const std::vector<RuleKey> keys = parseRule(line, error);
        ASSERT_TRUE(error.empty()) << error;
        checkKeys(keys, line);
        // The example is held to the syntax only; counting it would break the single rule expected
        // below.
        if (!example) rules.push_back(keys);
    }
    ASSERT_EQ(rules.size(), 1u);
    // Not const, since looking up an absent key adds an empty entry; a key missing from the rule
    // thus fails its comparison with an empty value.
    auto rule = byKey(rules.front());
    EXPECT_EQ(rule["SUBSYSTEM"].value, "tty");
    EXPECT_EQ(rule["SUBSYSTEMS"].value, "pcmcia");
    EXPECT_EQ(rule["GROUP"].value, "dialout");
    EXPECT_EQ(rule["MODE"].value, "0660");
    // += adds to the links other rules have given the device, where = would replace them.
    EXPECT_EQ(rule["SYMLINK"].op, "+=");
    EXPECT_EQ(rule["SYMLINK"].value, "nb3150");
    // This asks the machine running the test, not the package, so the group must exist there.
    EXPECT_NE(getgrnam("dialout"), nullptr);
    // udev compares with shell patterns; the card's strings match in any case.
    const std::string vendor = rule["ATTRS{prod_id1}"].value;
    const std::string model = rule["ATTRS{prod_id2}"].value;
    // Without flags fnmatch minds case, so the pattern itself has to allow both, as [Ll] does.
    for (const char* s : {"LUMO", "lumo", "Lumo"}) EXPECT_EQ(fnmatch(vendor.c_str(), s, 0), 0) << s;
    for (const char* s : {"NB-3150", "nb-3150"}) EXPECT_EQ(fnmatch(model.c_str(), s, 0), 0) << s;
    // The pattern must cover the whole string: a trailing * would let LUMOS through, and an absent
    // attribute, read as an empty pattern, would match the empty string.
    for (const char* s : {"LUMOS", "LUM", ""}) EXPECT_NE(fnmatch(vendor.c_str(), s, 0), 0) << s;
    EXPECT_NE(fnmatch(model.c_str(), "NB-31500", 0), 0);
}

TEST(Package, DialUpsPrivilegedPartIsRootsConffilesWithItsHelperUnderItsOwnAction) {
    const Captured listing = Capture({"dpkg-deb", "-c", kPackage.string()});
    for (const char* file : {"./etc/ppp/peers/nb3150", "./etc/chatscripts/nb3150"}) {
        // The listing has mode, owner, size, date and path on each line. Owners are taken from
        // here because files unpacked by an ordinary user belong to that user. Excluding newlines
        // keeps the match within one entry.
        const std::regex entry(std::string(R"((^|\n)-rw-r--r-- root/root +[0-9]+ [^\n]* )") + file + "\n");
        EXPECT_TRUE(std::regex_search(listing.output, entry)) << file << "\n" << listing.output;
    }
    const fs::path control = fs::path(NB_PACKAGE_DIR) / "control";
    // A conffiles list left by an earlier run could otherwise pass for that of a package without
    // one.
    fs::remove_all(control);
    const Captured extracted = Capture({"dpkg-deb", "-e", kPackage.string(), control.string()});
    ASSERT_TRUE(WIFEXITED(extracted.status) && WEXITSTATUS(extracted.status) == 0) << extracted.output;
    std::ifstream conffiles(control / "conffiles");
    std::set<std::string> listed;
    for (std::string line; std::getline(conffiles, line);) listed.insert(line);
    EXPECT_EQ(listed, (std::set<std::string>{"/etc/ppp/peers/nb3150", "/etc/chatscripts/nb3150"}));

    std::ifstream in(kRoot / "usr/share/polkit-1/actions/com.lumo.nb3150.dial-setup.policy");
    std::stringstream policy;
    policy << in.rdbuf();
    const std::string text = policy.str();
    EXPECT_NE(text.find("<action id=\"com.lumo.nb3150.dial-setup\">"), std::string::npos);
    EXPECT_NE(text.find("<allow_active>auth_admin_keep</allow_active>"), std::string::npos);
    EXPECT_NE(text.find("<allow_any>auth_admin</allow_any>"), std::string::npos);
    // pkexec finds the action by this path; without a match it falls back to its general one, and
    // the settings above would not apply.
    const std::string path = "<annotate key=\"org.freedesktop.policykit.exec.path\">/usr/libexec/nb3150-dial-setup</annotate>";
    EXPECT_NE(text.find(path), std::string::npos);
    // Without a schema option xmllint checks only that the XML is well formed; the searches above
    // look at the content as plain text.
    const Captured valid = Capture({"xmllint", "--noout", (kRoot / "usr/share/polkit-1/actions/com.lumo.nb3150.dial-setup.policy").string()});
    EXPECT_TRUE(WIFEXITED(valid.status) && WEXITSTATUS(valid.status) == 0) << valid.output;
}

} // namespace
} // namespace nb::test
