#pragma once
// What a dial writes before pppd starts: the account beside the entry and
// the dial's own scratch file (chat script, or the user's options for the
// installed peer). A value of its own, copied from the remote-access
// service, so a worker writes the files while the window goes on; the
// service then starts pppd with what it prepared.
#include "core/dialup/entry_properties.h"
#include "core/dialup/pppd_connection.h"
#include "core/dialup/ras_types.h"
#include "core/dialup/system_peer.h"

#include <chrono>

#include <optional>
#include <string>

namespace nb {

// The package's privileged part, for an installed program run by an
// ordinary user: pppd is called with the peer "nb3150" and takes only the
// user's own options from the program's file. A number or device other
// than the installed ones is first written there by the helper.
struct SystemPeerConfig {
    std::string peerFolder = kSystemPeerFolder;
    std::string chatFolder = kSystemChatFolder;
    std::string elevate = "pkexec";  // empty: the helper is run as it is
    std::string setupProgram;        // absolute path of nb3150-dial-setup
};

struct PreparedDial {
    PppdLaunch launch;
    // What an administrator runs when the installed peer must be changed; empty: nothing.
    std::string adminCommand;
};

class CDialFiles {
public:
    struct Config {
        std::string phoneBookFolder;
        std::string runtimeFolder;
        std::string pppdPath;
        std::string chatPath;
        std::chrono::milliseconds killBound{5000};
        std::optional<SystemPeerConfig> systemPeer;
        // Names this dial's scratch file ("chat" or "dial" goes before it).
        std::string scratchSuffix;
    };
    explicit CDialFiles(Config config);

    // 0 and what starts pppd, or the code of what failed (ras_types.h, dial_errors.h).
    int Write(const RasDialParams& params, PreparedDial& prepared) const;

private:
    int writeScratchFile(const std::string& prefix, const std::string& content, std::string& path) const;
    int prepareOwnFileDial(const RasDialParams& params, const std::string& number, const std::string& pppd,
                           PppdLaunch& launch) const;
    int prepareSystemPeerDial(const RasDialParams& params, const EntryProperties& entry, const std::string& number,
                              const std::string& pppd, PreparedDial& prepared) const;

    Config config_;
};

} // namespace nb
