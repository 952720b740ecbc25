/*
 * Takes a snapshot of a process from its VmRSS line and the number of entries in its task and fd
 * folders. The three reads follow one another, so a process that ends in between can leave -1 in
 * some figures only.
 */
#include "process_figures.h"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>

namespace nb::soak {
namespace {

int entries(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return -1;
    int n = 0;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') ++n;
    closedir(dir);
    return n;
}

long residentKb(const std::string& statusFile) {
    std::ifstream in(statusFile);
    for (std::string line; std::getline(in, line);) {
        // Position 0 makes rfind a plain prefix test.
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kb = -1;
        fields >> kb;
        return kb;
    }
    return -1;
}

} // namespace

ProcessFigures ReadProcessFigures(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    return {residentKb(proc + "/status"), entries(proc + "/task"), entries(proc + "/fd")};
}

} // namespace nb::soak
