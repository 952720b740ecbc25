#pragma once
// The remote-access service of this program, on pppd: dial through an
// entry of the phone book, report progress as "RasDialEvent" to a window,
// query and hang up connections, list the active ones (also those an
// earlier run left up). A failure is a Result whose code is one of
// ras_types.h or dial_errors.h and whose text is what the dial-up page
// shows for it; the integer forms give that code alone. Any thread may call it.
#include "core/dialup/connection_list.h"
#include "core/dialup/dial_files.h"
#include "core/dialup/entry_book.h"
#include "core/dialup/ras_types.h"
#include "core/platform/result.h"
#include "core/platform/window_message.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nb {

class CPppdConnection;

// A connection's progress: its RasConnState, and once pppd has ended, why.
struct ConnectStatus {
    int state = 0;
    int error = 0;
};

struct RemoteAccessConfig {
    std::string phoneBookFolder = CEntryBook::DefaultFolder();
    std::string runtimeFolder = CConnectionList::DefaultFolder();
    std::string pppdPath = "pppd";  // the PppdPath setting
    std::string chatPath = "/usr/sbin/chat";
    // How long pppd has to end on SIGTERM before it gets SIGKILL.
    std::chrono::milliseconds killBound{5000};
    // Unset: pppd takes everything from the program's own entry file (what
    // root may do, and a build that is not installed).
    std::optional<SystemPeerConfig> systemPeer;
};

class CRemoteAccess {
public:
    explicit CRemoteAccess(RemoteAccessConfig config = {});
    // Hangs up what is still up.
    ~CRemoteAccess();
    CRemoteAccess(const CRemoteAccess&) = delete;
    CRemoteAccess& operator=(const CRemoteAccess&) = delete;

    CEntryBook& PhoneBook() { return phoneBook_; }

    // pppd runs and reports to `notify`; the value is its handle. The
    // same as writing DialFiles() and then Launch.
    Result<HRASCONN> Dial(const RasDialParams& params, HWND notify);
    // What the next dial writes; each call names another scratch file.
    CDialFiles DialFiles();
    // Starts pppd with what the files prepared; Write's failure code goes
    // through ErrorText to the same Result.
    Result<HRASCONN> Launch(const PreparedDial& prepared, HWND notify);
    // Fails with kRasInvalidHandle once the connection is gone after a hang-up.
    Result<ConnectStatus> ConnectionStatus(HRASCONN connection);
    // Starts ending the connection and returns; the status fails with
    // kRasInvalidHandle once pppd has ended.
    Result<bool> EndConnection(HRASCONN connection);
    // The dial files of runs that ended without removing them (killed,
    // crashed): once, at start-up.
    void RemoveLeftoverFiles();
    // The connections that are up, or a failure when their list cannot be read.
    Result<std::vector<RasConnection>> Connections();

    // The same, as the bare codes: 0 (kRasOk) or the failure's code.
    int Dial(const RasDialParams& params, HWND notify, HRASCONN& connection);
    int GetConnectStatus(HRASCONN connection, int& state, int& error);
    int HangUp(HRASCONN connection);
    int EnumConnections(std::vector<RasConnection>& connections);

    // The network interface of a connection ("ppp0"), once pppd named it.
    std::string InterfaceName(HRASCONN connection);
    // The text for an error of Dial or of its progress; where the system's
    // dial-up files could not be changed it says what an administrator runs.
    std::string ErrorText(int code);

private:
    Failure failure(int code);
    std::shared_ptr<CPppdConnection> find(HRASCONN connection);
    HRASCONN add(std::shared_ptr<CPppdConnection> connection);

    RemoteAccessConfig config_;
    CEntryBook phoneBook_;
    CConnectionList list_;
    std::mutex lock_;
    std::map<HRASCONN, std::shared_ptr<CPppdConnection>> connections_;
    HRASCONN next_ = 1;
    unsigned scratchFiles_ = 0;  // under lock_
    std::string adminCommand_;  // what an administrator runs for the last dial's number and device
};

} // namespace nb
