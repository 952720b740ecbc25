#include "core/dialup/entry_file_format.h"

#include "core/dialup/option_words.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace nb {
namespace {

constexpr std::string_view kPropertyPrefix = "#: ";
constexpr std::string_view kOwnMarker = "#: own-options";

constexpr std::string_view kEntryIntro =
    "# LUMO NB-3150 dial-up entry, read by pppd through its \"file\" option.\n"
    "# The \"#:\" lines are the entry's properties; the options up to the\n"
    "# own-options line are written from them and replaced on every rewrite.\n"
    "# Options after that line belong to the entry and are kept.\n";

constexpr std::string_view kDialIntro =
    "# One dial of a LUMO NB-3150 entry, beside /etc/ppp/peers/nb3150: only\n"
    "# options pppd accepts from an ordinary user. Private (mode 0600) and\n"
    "# removed when pppd has ended.\n";

constexpr std::string_view kSecretsIntro =
    "# Account of a LUMO NB-3150 dial-up entry, read by pppd through its\n"
    "# \"file\" option. Private to its owner (mode 0600).\n";

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(v));
    return buf;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    int base = 10;
    if (text.starts_with("0x")) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

// What pppd takes only from root: in the system's peer when there is one.
std::vector<std::string> privilegedOptions(const EntryProperties& p) {
    return {
        QuoteOptionWord(p.devicePath),
        "115200",
        "nocrtscts",      // the card has no flow control
        "noauth",         // the carrier never authenticates itself to us
    };
}

// What pppd takes from any user.
std::vector<std::string> userOptions(const EntryProperties& p) {
    using namespace entry_option;
    std::vector<std::string> o = {
        "noipdefault",    // the carrier assigns the address
        "usepeerdns",
        "hide-password",
    };
    if (p.options & RemoteDefaultGateway) o.push_back("defaultroute");
    if (!(p.options & IpHeaderCompression)) o.push_back("novj");
    if (!(p.options & SwCompression)) {
        o.push_back("nobsdcomp");
        o.push_back("nodeflate");
    }
    const std::uint32_t chapFamily = RequireChap | RequireMsChap | RequireMsChap2;
    if (p.options & chapFamily) {
        o.push_back("refuse-pap");
        o.push_back("refuse-eap");
        if (!(p.options & RequireChap)) o.push_back("refuse-chap");
        if (!(p.options & RequireMsChap)) o.push_back("refuse-mschap");
        if (!(p.options & RequireMsChap2)) o.push_back("refuse-mschap-v2");
    }
    return o;
}

std::string accountLines(std::string_view userName, std::string_view password) {
    return "user " + QuoteOptionWord(userName) + "\n" + "password " + QuoteOptionWord(password) + "\n";
}

bool readValue(std::string_view rest, std::string& value) {
    std::size_t pos = 0;
    if (!ReadOptionWord(rest, pos, value)) return false;
    std::string extra;
    return !ReadOptionWord(rest, pos, extra);
}

bool applyProperty(std::string_view key, std::string_view rest, EntryProperties& p) {
    std::string value;
    if (!readValue(rest, value)) return false;
    if (key == "local-number") p.localNumber = value;
    else if (key == "device-type") p.deviceType = value;
    else if (key == "device-name") p.deviceName = value;
    else if (key == "device") p.devicePath = value;
    else if (key == "options") return parseNumber(value, p.options);
    else if (key == "protocols") return parseNumber(value, p.protocols);
    else if (key == "framing") return parseNumber(value, p.framing);
    return true;  // a key of a later version: ignored
}

} // namespace

bool EntryPropertiesWritable(const EntryProperties& p) {
    if (!IsDialNumber(p.localNumber)) return false;
    if (!IsSafeOptionValue(p.deviceType) || !IsSafeOptionValue(p.deviceName)) return false;
    if (!IsSafeOptionValue(p.devicePath) || !p.devicePath.starts_with('/')) return false;
    for (const auto& line : p.ownLines) {
        // Own lines are the owner's options, but each must stay one line.
        if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return false;
    }
    return true;
}

std::string RenderEntryFile(const EntryProperties& p) {
    std::string t(kEntryIntro);
    auto property = [&t](std::string_view key, const std::string& value) {
        t += kPropertyPrefix;
        t += key;
        t += ' ';
        t += value;
        t += '\n';
    };
    property("local-number", QuoteOptionWord(p.localNumber));
    property("device-type", QuoteOptionWord(p.deviceType));
    property("device-name", QuoteOptionWord(p.deviceName));
    property("device", QuoteOptionWord(p.devicePath));
    property("options", hex(p.options));
    property("protocols", std::to_string(p.protocols));
    property("framing", std::to_string(p.framing));
    for (const auto& o : privilegedOptions(p)) t += o + "\n";
    for (const auto& o : userOptions(p)) t += o + "\n";
    t += kOwnMarker;
    t += '\n';
    for (const auto& line : p.ownLines) t += line + "\n";
    return t;
}

bool ParseEntryFile(std::string_view text, EntryProperties& out) {
    EntryProperties p;
    bool sawNumber = false;
    bool own = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (own) {
            p.ownLines.emplace_back(line);
            continue;
        }
        if (line == kOwnMarker) {
            own = true;
            continue;
        }
        if (!line.starts_with(kPropertyPrefix)) continue;
        line.remove_prefix(kPropertyPrefix.size());
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return false;
        const std::string_view key = line.substr(0, space);
        if (!applyProperty(key, line.substr(space + 1), p)) return false;
        if (key == "local-number") sawNumber = true;
    }
    if (!sawNumber || !own) return false;
    while (!p.ownLines.empty() && p.ownLines.back().empty()) p.ownLines.pop_back();
    out = std::move(p);
    return true;
}

bool DialAccountWritable(std::string_view userName, std::string_view password) {
    return IsSafeOptionValue(userName) && IsSafeOptionValue(password);
}

std::string RenderSecretsFile(std::string_view userName, std::string_view password) {
    return std::string(kSecretsIntro) + accountLines(userName, password);
}

std::string RenderUserDialFile(const EntryProperties& p, std::string_view userName, std::string_view password) {
    std::string t(kDialIntro);
    for (const auto& o : userOptions(p)) t += o + "\n";
    t += accountLines(userName, password);
    t += "nodetach\n"
         "logfd 2\n";  // the program's pipe; chat's messages go to the same log
    for (const auto& line : p.ownLines) t += line + "\n";
    return t;
}

} // namespace nb
