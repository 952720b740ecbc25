/*
 * Keeps the program's dial-up connections under numeric handles and turns failures into codes with
 * text. A dial writes its files, launches pppd and stores the connection; later calls look it up
 * by handle. lock_ guards the map, the handle and scratch counters and the admin command, and is
 * not held while a connection is being launched or waited for. The int-returning methods at the
 * end wrap those that return a Result.
 */
#include "core/dialup/remote_access.h"

#include "core/dialup/dial_errors.h"
#include "core/dialup/pppd_connection.h"
#include "core/dialup/private_file.h"
#include "core/dialup/scratch_files.h"
#include "core/platform/debug.h"
#include "core/platform/translate.h"

#include <unistd.h>

namespace nb {

CRemoteAccess::CRemoteAccess(RemoteAccessConfig config)
    : config_(std::move(config)), phoneBook_(config_.phoneBookFolder), list_(config_.runtimeFolder) {}

CRemoteAccess::~CRemoteAccess() {
    std::map<HRASCONN, std::shared_ptr<CPppdConnection>> all;
    {
        std::lock_guard g(lock_);
        // Taking the map out under the lock lets the hang-ups and the waiting go on without it.
        // The local map ends before the members do, which matters because each connection holds a
        // reference to list_.
        all.swap(connections_);
    }
    // Every pppd is told to stop before the first wait begins, so the kill bounds overlap: three
    // connections with a bound of 5 s take about 5 s at worst, not 15.
    for (auto& [handle, c] : all) c->HangUp();
    // Each destructor waits (bounded) for its pppd to end.
}

// Returns a shared pointer, so the connection stays alive for the caller even if another thread
// takes it out of the map.
std::shared_ptr<CPppdConnection> CRemoteAccess::find(HRASCONN connection) {
    std::lock_guard g(lock_);
    auto it = connections_.find(connection);
    return it == connections_.end() ? nullptr : it->second;
}

HRASCONN CRemoteAccess::add(std::shared_ptr<CPppdConnection> connection) {
    std::lock_guard g(lock_);
    const HRASCONN h = next_++;
    connections_.emplace(h, std::move(connection));
    return h;
}

Failure CRemoteAccess::failure(int code) { return Failure{code, ErrorText(code)}; }

// The suffix comes from this process's pid and a count raised under the lock, so that two dials do
// not write to the same scratch files.
CDialFiles CRemoteAccess::DialFiles() {
    CDialFiles::Config c{config_.phoneBookFolder, config_.runtimeFolder, config_.pppdPath, config_.chatPath,
                         config_.killBound, config_.systemPeer, {}};
    std::lock_guard g(lock_);
    c.scratchSuffix = ScratchFileSuffix(::getpid(), ++scratchFiles_);
    return CDialFiles(std::move(c));
}

// Success means only that the dial has begun: the setup program and pppd are followed by the
// connection's watcher, and their failures show up later in its state and error.
Result<HRASCONN> CRemoteAccess::Launch(const PreparedDial& prepared, HWND notify) {
    // Stored before the launch, because ErrorText puts this command into the message for a setup
    // failure.
    if (!prepared.adminCommand.empty()) {
        std::lock_guard g(lock_);
        adminCommand_ = prepared.adminCommand;
    }
    PppdLaunch launch = prepared.launch;
    launch.notify = notify;
    std::shared_ptr<CPppdConnection> c;
    if (const int r = CPppdConnection::Launch(launch, list_, c); r != 0) {
        // No connection exists to remove the scratch file, so it is removed here. Only the part
        // after the last slash is passed on; without a slash, npos + 1 wraps to 0 and the whole
        // string is the name.
        const std::size_t slash = launch.scratchFile.rfind('/');
        RemovePrivateFile(list_.Folder(), launch.scratchFile.substr(slash + 1));
        return failure(r);
    }
    return add(std::move(c));
}

Result<HRASCONN> CRemoteAccess::Dial(const RasDialParams& params, HWND notify) {
    PreparedDial prepared;
    if (const int r = DialFiles().Write(params, prepared); r != 0) return failure(r);
    return Launch(prepared, notify);
}

Result<ConnectStatus> CRemoteAccess::ConnectionStatus(HRASCONN connection) {
    // Declared before the lock guard and so destroyed after it: if this is the last reference, the
    // destructor joins the watcher, and that wait must not hold up other callers.
    std::shared_ptr<CPppdConnection> released;
    std::unique_lock g(lock_);
    auto it = connections_.find(connection);
    // A connection that ended by itself keeps its handle, so the caller can still read its error.
    // Only one that was hung up and has ended is forgotten.
    const bool gone = it == connections_.end() || (it->second->HangUpRequested() && it->second->Ended());
    if (!gone) return ConnectStatus{it->second->State(), it->second->Error()};
    if (it != connections_.end()) {
        released = std::move(it->second);
        connections_.erase(it);
    }
    // failure() calls ErrorText, which takes lock_ itself for the setup codes.
    g.unlock();
    return failure(kRasInvalidHandle);
}

Result<bool> CRemoteAccess::EndConnection(HRASCONN connection) {
    const auto c = find(connection);
    if (!c) return failure(kRasInvalidHandle);
    c->HangUp();
    return true;
}

void CRemoteAccess::RemoveLeftoverFiles() {
    if (const int removed = RemoveLeftoverScratchFiles(list_.Folder()); removed > 0)
        DebugOut("dial-up: removed " + std::to_string(removed) + " dial file(s) an earlier run left behind");
}

// Brings the map in line with the recorded list before reporting: a recorded pppd that is still
// running but not in the map is adopted under a new handle, so connections from an earlier run can
// be listed and hung up too.
Result<std::vector<RasConnection>> CRemoteAccess::Connections() {
    std::vector<ConnectionRecord> records;
    if (!list_.Load(records)) return failure(kRasCannotWritePhoneBook);
    std::vector<RasConnection> out;
    std::lock_guard g(lock_);
    for (const auto& r : records) {
        bool known = false;
        // Records are matched by pid, so calling this again does not adopt the same pppd twice.
        for (const auto& [h, c] : connections_) known = known || c->Record().pid == r.pid;
        if (known) continue;
        if (!IsRecordedPppd(r)) {
            list_.Remove(r.pid);  // stale: that pppd is gone
            continue;
        }
        connections_.emplace(next_++, CPppdConnection::Adopt(r, list_, config_.killBound));
    }
    // Connections that were hung up or have ended may still be in the map, but are left out of the
    // answer.
    for (const auto& [h, c] : connections_) {
        if (!c->HangUpRequested() && !c->Ended())
            out.push_back(RasConnection{h, c->Record().entryName, c->Record().deviceName});
    }
    return out;
}

namespace {

// The one place a failure turns back into a bare code.
template <class T>
int RasCode(const Result<T>& result) {
    return result ? kRasOk : result.failure().code;
}

} // namespace

// On failure the handle is set to kNoConnection, so the caller is not left with an old one.
int CRemoteAccess::Dial(const RasDialParams& params, HWND notify, HRASCONN& connection) {
    const Result<HRASCONN> r = Dial(params, notify);
    connection = r ? r.value() : kNoConnection;
    return RasCode(r);
}

// On failure state and error keep the values the caller had in them.
int CRemoteAccess::GetConnectStatus(HRASCONN connection, int& state, int& error) {
    const Result<ConnectStatus> r = ConnectionStatus(connection);
    if (r) {
        state = r.value().state;
        error = r.value().error;
    }
    return RasCode(r);
}

int CRemoteAccess::HangUp(HRASCONN connection) { return RasCode(EndConnection(connection)); }

int CRemoteAccess::EnumConnections(std::vector<RasConnection>& connections) {
    Result<std::vector<RasConnection>> r = Connections();
    connections = r ? std::move(r.value()) : std::vector<RasConnection>{};
    return RasCode(r);
}

// Takes lock_ for the three setup codes, so it must not be called with the lock held.
std::string CRemoteAccess::ErrorText(int code) {
    std::string text = DialErrorText(code);
    if (code == kDialSetupMissing || code == kDialSetupRefused || code == kDialSetupFailed) {
        std::lock_guard g(lock_);
        text += WithArg(Tr("DialErrors", "\n请管理员运行：%1"), adminCommand_);
    }
    return text;
}

std::string CRemoteAccess::InterfaceName(HRASCONN connection) {
    const auto c = find(connection);
    return c ? c->InterfaceName() : std::string{};
}

} // namespace nb
