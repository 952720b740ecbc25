#pragma once
// The part of the card's dial-up that pppd takes only from root: the peer
// file /etc/ppp/peers/nb3150 (device, speed, no flow control, noauth, the
// connect line) and the chat script /etc/chatscripts/nb3150 that dials the
// number. The package installs them for /dev/nb3150 and "#777"; the
// privileged helper rewrites them for another number or device, and the
// program reads them back to know whether it must ask for that.
#include <string>
#include <string_view>

namespace nb {

inline constexpr const char* kSystemPeerName = "nb3150";
inline constexpr const char* kSystemPeerFolder = "/etc/ppp/peers";
inline constexpr const char* kSystemChatFolder = "/etc/chatscripts";
inline constexpr const char* kInstalledDevice = "/dev/nb3150";
inline constexpr const char* kInstalledNumber = "#777";

// What the helper accepts: 1 to 32 of 0-9 * # +.
bool IsSetupNumber(std::string_view number);
// An absolute path under /dev of [A-Za-z0-9/_.-], no "." or ".." part, at
// most 128 bytes.
bool IsSetupDevice(std::string_view device);

// Call only for values the two checks above accepted.
std::string RenderSystemPeer(std::string_view device);
std::string RenderSystemChat(std::string_view number);

// What the two installed files hold; a value is empty when its file is
// missing, unreadable or not in the shape written above.
struct SystemDialSetup {
    std::string device;
    std::string number;
};
SystemDialSetup ReadSystemDialSetup(const std::string& peerFolder, const std::string& chatFolder);

// Writes both files into the two folders (root-owned 0644 when run by
// root), each through a temporary file and a rename so that a link at
// either name is replaced, never followed. 1 written, 0 refused input,
// -1 a file could not be written.
int WriteSystemDialSetup(const std::string& peerFolder, const std::string& chatFolder, std::string_view number,
                         std::string_view device);

} // namespace nb
