#pragma once
// One pppd the program dials through, or one an earlier run left up and
// this run took over. A watcher thread reads pppd's log, posts the dial's
// progress and its failure as "RasDialEvent" to the window that dialled,
// notices when pppd ends, and reaps it. A hang-up sends SIGTERM and, once
// the bound has passed, SIGKILL.
#include "dialup/connection_list.h"
#include "platform/window_message.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nb {

struct PppdLaunch {
    std::vector<std::string> argv;  // argv[0]: the program's path
    ConnectionRecord record;        // entry and device; pid and start time are filled in
    std::string chatScript;         // a file in the list's folder, removed when pppd has ended
    HWND notify = kNoWindow;
    std::chrono::milliseconds killBound{5000};
};

class CPppdConnection {
public:
    // 0 and the running connection, or a dial error code (dial_errors.h).
    static int Launch(const PppdLaunch& launch, CConnectionList& list, std::shared_ptr<CPppdConnection>& out);
    static std::shared_ptr<CPppdConnection> Adopt(const ConnectionRecord& record, CConnectionList& list,
                                                  std::chrono::milliseconds killBound);
    // Ends pppd if it still runs (hang-up, bounded) and joins the watcher.
    ~CPppdConnection();
    CPppdConnection(const CPppdConnection&) = delete;
    CPppdConnection& operator=(const CPppdConnection&) = delete;

    // The latest RasConnState; RASCS_Disconnected once pppd has ended.
    int State() const;
    // 0 while pppd runs; then the code of how it ended.
    int Error() const;
    bool Ended() const;
    bool HangUpRequested() const;
    std::string InterfaceName() const;
    const ConnectionRecord& Record() const { return record_; }

    // Returns at once; progress is no longer reported.
    void HangUp();

private:
    CPppdConnection(ConnectionRecord record, CConnectionList& list, bool child);
    void watch();
    void readLog(std::string& partial);
    void handleLine(std::string_view line);
    bool endedNow(int& waitStatus);
    void finish(int waitStatus);
    void signalLocked(int sig);
    void post(int state, int error) const;

    const ConnectionRecord record_;
    CConnectionList& list_;
    const bool child_;
    int logFd_ = -1;
    std::string chatScript_;
    HWND notify_ = kNoWindow;
    std::chrono::milliseconds killBound_{5000};

    mutable std::mutex lock_;
    int state_ = 0;
    int error_ = 0;
    bool ended_ = false;
    bool hangUp_ = false;
    bool killed_ = false;
    std::chrono::steady_clock::time_point killAt_{};
    std::string interface_;

    std::thread watcher_;
};

} // namespace nb
