/*
 * Keeps one small text file per pppd process, named after its pid and holding five newline-ended
 * fields. Add writes a record, Load reads back those that parse and match their file name, and
 * IsRecordedPppd checks a record against the live process. The list caches nothing, so each call
 * works on the folder as it is at that moment.
 */
#include "core/dialup/connection_list.h"

#include "core/dialup/private_file.h"
#include "core/dialup/process_info.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <string_view>

namespace nb {
namespace {

constexpr std::string_view kPrefix = "pppd-";

std::string fileName(pid_t pid) { return std::string(kPrefix) + std::to_string(pid); }

// Fields are separated by newlines, which no recorded value may contain.
std::string render(const ConnectionRecord& r) {
    return std::to_string(r.pid) + "\n" + std::to_string(r.startTime) + "\n" + r.entryName + "\n" + r.deviceName +
           "\n" + r.entryPath + "\n";
}

// Text cut short before the fifth newline fails, and text after it is ignored. The record may be
// partly filled when the result is false.
bool parse(std::string_view text, ConnectionRecord& r) {
    std::string_view fields[5];
    for (auto& f : fields) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return false;
        f = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    // The whole field must be a number: "12x" stops at the x and is refused, as are an empty field
    // and a value too large for its type.
    auto number = [](std::string_view s, auto& out) {
        const auto res = std::from_chars(s.data(), s.data() + s.size(), out);
        return res.ec == std::errc{} && res.ptr == s.data() + s.size();
    };
    if (!number(fields[0], r.pid) || !number(fields[1], r.startTime) || r.pid <= 0) return false;
    r.entryName = fields[2];
    r.deviceName = fields[3];
    r.entryPath = fields[4];
    return true;
}

} // namespace

std::string CConnectionList::DefaultFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/lumo-nb3150";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.cache/lumo-nb3150/run";
}

CConnectionList::CConnectionList(std::string folder) : folder_(std::move(folder)) {}

int CConnectionList::Add(const ConnectionRecord& record) {
    // A newline inside a value would shift the fields after it when parse splits the file, so such
    // a record is refused before anything is written.
    for (const auto* v : {&record.entryName, &record.deviceName, &record.entryPath}) {
        if (v->find('\n') != std::string::npos) return 0;
    }
    if (!EnsurePrivateFolder(folder_)) return 0;
    return WritePrivateFile(folder_, fileName(record.pid), render(record));
}

void CConnectionList::Remove(pid_t pid) { RemovePrivateFile(folder_, fileName(pid)); }

int CConnectionList::Load(std::vector<ConnectionRecord>& records) const {
    records.clear();
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return errno == ENOENT ? 1 : 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(kPrefix)) continue;
        std::string text;
        ConnectionRecord r;
        // The name must match too, because Remove finds a file by pid: a file pppd-12 holding pid
        // 34 is skipped, as Remove(34) would not delete it.
        if (ReadPrivateFile(folder_, e->d_name, text) == 1 && parse(text, r) && name == fileName(r.pid))
            records.push_back(std::move(r));
    }
    ::closedir(dir);
    return 1;
}

bool IsRecordedPppd(const ConnectionRecord& record) {
    unsigned long long startTime = 0;
    if (!ProcessStartTime(record.pid, startTime) || startTime != record.startTime) return false;
    const auto args = ProcessArguments(record.pid);
    // Starts at 1 to pass over the program's own name, and stops one short of the end so that
    // args[i + 1] exists.
    for (std::size_t i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "file" && args[i + 1] == record.entryPath) return true;
    }
    return false;
}

} // namespace nb
