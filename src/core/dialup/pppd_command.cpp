#include "core/dialup/pppd_command.h"

#include <cstdlib>
#include <unistd.h>

namespace nb {
namespace {

std::string shellQuote(std::string_view s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    q += '\'';
    return q;
}

} // namespace

std::string ResolveProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) return program;
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = dir + "/" + program;
            if (::access(candidate.c_str(), F_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::string ConnectCommand(std::string_view chatPath, std::string_view scriptPath) {
    return shellQuote(chatPath) + " -s -f " + shellQuote(scriptPath);
}

std::vector<std::string> PppdArguments(const std::string& pppdPath, const std::string& entryPath,
                                       const std::string& secretsPath, const std::string& connectCommand) {
    return {pppdPath, "file", entryPath, "file", secretsPath, "connect", connectCommand, "nodetach"};
}

std::vector<std::string> SystemPeerPppdArguments(const std::string& pppdPath, const std::string& peerName,
                                                 const std::string& userFile) {
    return {pppdPath, "call", peerName, "file", userFile};
}

} // namespace nb
