/*
 * Names the scratch files of a dial and clears out those left by processes that are gone. The
 * sweep takes the pid back out of each file name and asks whether that process is this program, so
 * the suffix built here and the parser must change together.
 */
#include "core/dialup/scratch_files.h"

#include "core/dialup/private_file.h"
#include "core/dialup/process_info.h"

#include <charconv>
#include <dirent.h>
#include <string_view>
#include <vector>

namespace nb {
namespace {

constexpr std::string_view kKinds[] = {"chat-", "dial-"};

bool number(std::string_view text, auto& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

// The pid of a scratch file's name; 0 for any other name.
pid_t scratchPid(std::string_view name) {
    for (std::string_view kind : kKinds) {
        if (!name.starts_with(kind)) continue;
        name.remove_prefix(kind.size());
        const std::size_t dash = name.find('-');
        pid_t pid = 0;
        unsigned n = 0;
        // Both parts have to be numbers to their last character: "chat-812-3" gives 812, while
        // "chat-812" and "chat-812-3.tmp" give 0 and are left alone.
        if (dash == std::string_view::npos || !number(name.substr(0, dash), pid) || !number(name.substr(dash + 1), n))
            return 0;
        return pid > 0 ? pid : 0;
    }
    return 0;
}

} // namespace

std::string ScratchFileSuffix(pid_t pid, unsigned number) {
    return "-" + std::to_string(pid) + "-" + std::to_string(number);
}

int RemoveLeftoverScratchFiles(const std::string& folder) {
    std::vector<std::string> leftovers;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = scratchPid(e->d_name);
        // Names are gathered first and removed after the walk, so the folder does not change under
        // readdir.
        if (pid != 0 && !IsProcessOfThisProgram(pid)) leftovers.emplace_back(e->d_name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : leftovers) removed += RemovePrivateFile(folder, name);
    return removed;
}

} // namespace nb
