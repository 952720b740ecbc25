#include "core/dialup/process_info.h"


#include <charconv>
#include <sys/stat.h>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nb {
namespace {

std::string readProcFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool ProcessStartTime(pid_t pid, unsigned long long& startTime) {
    if (pid <= 0) return false;
    const std::string stat = readProcFile(pid, "stat");
    // The command name in parentheses may hold blanks; fields follow the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Field 3 is the state; the start time is field 22.
    for (int n = 3; n <= 22; ++n) {
        if (!(fields >> field)) return false;
        if (n == 3 && (field == "Z" || field == "X")) return false;
    }
    const auto r = std::from_chars(field.data(), field.data() + field.size(), startTime);
    return r.ec == std::errc{};
}

std::vector<std::string> ProcessArguments(pid_t pid) {
    const std::string cmdline = readProcFile(pid, "cmdline");
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < cmdline.size()) {
        const std::size_t end = cmdline.find('\0', start);
        args.push_back(cmdline.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return args;
}

bool IsProcessOfThisProgram(pid_t pid) {
    unsigned long long startTime = 0;
    if (!ProcessStartTime(pid, startTime)) return false;
    // The same file, whatever path it was started by; another user's
    // process cannot be looked into and is not this run's either.
    struct stat own{}, other{};
    if (::stat("/proc/self/exe", &own) != 0) return false;
    if (::stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &other) != 0) return false;
    return own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

} // namespace nb
