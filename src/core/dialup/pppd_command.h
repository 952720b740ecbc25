#pragma once
// pppd's command line for a dial. It is handed to pppd as an argument
// vector, never through a shell; pppd itself runs the connect command
// through /bin/sh, so that command quotes every path it names.
#include <string>
#include <string_view>
#include <vector>

namespace nb {

// `program` as given, if it names a path; else the first executable of
// that name on PATH, /usr/sbin or /sbin (pppd lives in /usr/sbin, which a
// user's PATH often lacks). Empty when there is none.
std::string ResolveProgram(const std::string& program);

// The connect command: chat reading its script from a file, its messages
// going to pppd's log.
std::string ConnectCommand(std::string_view chatPath, std::string_view scriptPath);

std::vector<std::string> PppdArguments(const std::string& pppdPath, const std::string& entryPath,
                                       const std::string& secretsPath, const std::string& connectCommand);

// Through the system's peer: what only root may set comes from there, the
// rest (account, nodetach, the log) from the user's own file.
std::vector<std::string> SystemPeerPppdArguments(const std::string& pppdPath, const std::string& peerName,
                                                 const std::string& userFile);

} // namespace nb
