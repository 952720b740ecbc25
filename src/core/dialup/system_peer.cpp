/*
 * Checks a number and a device, renders the two pppd files from them, and reads the values back
 * from installed files. The peer renderer pastes the device in without quoting, so the checks must
 * come before it, as they do in WriteSystemDialSetup. Reading depends on the layout that rendering
 * gives, and what is read passes the same checks before it is returned.
 */
#include "core/dialup/system_peer.h"

#include "core/dialup/chat_script.h"
#include "core/dialup/option_words.h"
#include "core/dialup/private_file.h"

#include <sys/stat.h>

namespace nb {
namespace {

constexpr std::size_t kMaxSetupNumber = 32;
constexpr std::size_t kMaxSetupDevice = 128;  // room for /dev/serial/by-id names
constexpr std::string_view kDevFolder = "/dev/";
constexpr std::string_view kDialPrefix = "\"ATD";

// Spaces, quotes and line breaks are left out, so an accepted device stays one word of the peer
// file and cannot add an option. The ranges are spelled out so that the locale has no say.
bool isDeviceChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_' ||
           c == '.' || c == '-';
}

std::string chatPath() { return std::string(kSystemChatFolder) + "/" + kSystemPeerName; }

} // namespace

bool IsSetupNumber(std::string_view number) {
    return number.size() <= kMaxSetupNumber && IsDialNumber(number);
}

bool IsSetupDevice(std::string_view device) {
    if (device.size() > kMaxSetupDevice || !device.starts_with(kDevFolder) || device.size() == kDevFolder.size())
        return false;
    for (char c : device)
        if (!isDeviceChar(c)) return false;
    // Every part a name: no "", "." or ".." that could lead out of /dev.
    std::string_view rest = device.substr(1);
    // Takes one part per turn: "/dev/serial/x" is checked as "dev", "serial" and "x", and
    // "/dev//x" fails on the empty part in the middle.
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
        // A slash at the end, as in "/dev/ttyUSB0/", leaves nothing to check on the next turn, so
        // it is refused here.
        if (rest.empty()) return false;
    }
    return true;
}

std::string RenderSystemPeer(std::string_view device) {
    std::string t =
        "# LUMO NB-3150: what pppd takes only from root for the card's data\n"
        "# connection. The card manager dials with \"pppd call nb3150 file <its\n"
        "# own options>\"; nb3150-dial-setup rewrites this file for another port.\n";
    // The device goes ahead of the other options because ReadSystemDialSetup takes the first word
    // that starts with a slash.
    t += device;
    t += "\n115200\n"
         "nocrtscts\n"   // the card has no flow control
         "noauth\n"      // the carrier never authenticates itself to us
         "connect \"/usr/sbin/chat -s -f " + chatPath() + "\"\n";
    return t;
}

std::string RenderSystemChat(std::string_view number) {
    return "# LUMO NB-3150: dials the card's data number for /etc/ppp/peers/nb3150;\n"
           "# nb3150-dial-setup rewrites it for another number.\n" +
           RenderChatScript(number);
}

SystemDialSetup ReadSystemDialSetup(const std::string& peerFolder, const std::string& chatFolder) {
    SystemDialSetup setup;
    std::string text;
    if (ReadPrivateFile(peerFolder, kSystemPeerName, text) == 1) {
        std::size_t pos = 0;
        for (std::string word; ReadOptionWord(text, pos, word);) {
            if (word.starts_with('/')) {
                // The search ends at this word even when it fails the check; the device then stays
                // empty and no later path is taken for it.
                if (IsSetupDevice(word)) setup.device = word;
                break;
            }
        }
    }
    if (ReadPrivateFile(chatFolder, kSystemPeerName, text) == 1) {
        const std::size_t at = text.find(kDialPrefix);
        // A missing prefix carries npos on into `end`, so the one test below covers both a missing
        // dial command and a missing closing quote. From "ATD#777" in quotes the number is #777.
        const std::size_t end = at == std::string::npos ? at : text.find('"', at + kDialPrefix.size());
        if (end != std::string::npos) {
            const std::string number = text.substr(at + kDialPrefix.size(), end - at - kDialPrefix.size());
            if (IsSetupNumber(number)) setup.number = number;
        }
    }
    return setup;
}

int WriteSystemDialSetup(const std::string& peerFolder, const std::string& chatFolder, std::string_view number,
                         std::string_view device) {
    // Refused before either file is touched.
    if (!IsSetupNumber(number) || !IsSetupDevice(device)) return 0;
    constexpr mode_t kReadableByAll = 0644;
    // The chat script is written only after the peer file succeeded, so -1 can also mean that the
    // peer file is already the new one.
    const bool written = WriteFileInFolder(peerFolder, kSystemPeerName, RenderSystemPeer(device), kReadableByAll) &&
                         WriteFileInFolder(chatFolder, kSystemPeerName, RenderSystemChat(number), kReadableByAll);
    return written ? 1 : -1;
}

} // namespace nb
