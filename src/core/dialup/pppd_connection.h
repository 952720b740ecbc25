#pragma once
// One pppd the program dials through, or one an earlier run left up and
// this run took over. A watcher thread runs the setup program first when
// there is one (pppd starts only if it succeeds), reads pppd's log, posts the dial's
// progress and its failure as "RasDialEvent" to the window that dialled,
// notices when pppd ends, and reaps it. A hang-up sends SIGTERM and, once
// the bound has passed, SIGKILL.
#include "core/dialup/connection_list.h"
#include "core/platform/window_message.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nb {

struct PppdLaunch {
    std::vector<std::string> argv;  // argv[0]: the program's path
    // Run to its end before pppd; a failure ends the dial with `setupError`
    // (its exit status 126 or 127, polkit's "not authorised", with `setupRefused`).
    std::vector<std::string> setup;
    int setupError = 0;
    int setupRefused = 0;
    ConnectionRecord record;        // entry and device; pid and start time are filled in
    std::string scratchFile;        // a file in the list's folder, removed when pppd has ended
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
    ConnectionRecord Record() const;

    // Returns at once; progress is no longer reported.
    void HangUp();

private:
    CPppdConnection(ConnectionRecord record, CConnectionList& list, bool child);
    int spawnPppd(const std::vector<std::string>& argv);
    void recordPppd();
    void setUpThenWatch(std::vector<std::string> setup, std::vector<std::string> argv);
    int runSetup(const std::vector<std::string>& setup);
    void watch();
    void readLog(std::string& partial);
    void handleLine(std::string_view line);
    bool endedNow(int& waitStatus);
    void finish(int error);
    void signalLocked(int sig);
    void post(int state, int error) const;

    ConnectionRecord record_;  // its pid changes once, under the lock, when pppd starts
    CConnectionList& list_;
    const bool child_;
    int logFd_ = -1;
    std::string scratchFile_;
    int setupError_ = 0;
    int setupRefused_ = 0;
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
