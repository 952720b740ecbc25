#pragma once
// The pppd processes this program started, one small file each in the
// user's runtime folder, so that a later run can find a connection an
// earlier one left up and hang it up.
#include <string>
#include <sys/types.h>
#include <vector>

namespace nb {

struct ConnectionRecord {
    pid_t pid = 0;
    unsigned long long startTime = 0;  // from /proc, to tell a reused pid apart
    std::string entryName;
    std::string deviceName;
    std::string entryPath;  // the "file" argument pppd was started with

    bool operator==(const ConnectionRecord&) const = default;
};

class CConnectionList {
public:
    // $XDG_RUNTIME_DIR/lumo-nb3150, else ~/.cache/lumo-nb3150/run.
    static std::string DefaultFolder();

    explicit CConnectionList(std::string folder = DefaultFolder());

    // 1 recorded, 0 failure.
    int Add(const ConnectionRecord& record);
    void Remove(pid_t pid);
    // 1 read (also when there is no folder yet), 0 the folder is unreadable.
    // Records that cannot be read are skipped.
    int Load(std::vector<ConnectionRecord>& records) const;

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// True while the recorded process runs and still is the pppd started with
// that entry file.
bool IsRecordedPppd(const ConnectionRecord& record);

} // namespace nb
