#include "core/dialup/remote_access.h"

#include "core/dialup/chat_script.h"
#include "core/dialup/dial_errors.h"
#include "core/dialup/entry_file_format.h"
#include "core/dialup/option_words.h"
#include "core/dialup/pppd_command.h"
#include "core/dialup/pppd_connection.h"
#include "core/dialup/private_file.h"
#include "core/platform/translate.h"

#include <unistd.h>

namespace nb {

CRemoteAccess::CRemoteAccess(RemoteAccessConfig config)
    : config_(std::move(config)), phoneBook_(config_.phoneBookFolder), list_(config_.runtimeFolder) {}

CRemoteAccess::~CRemoteAccess() {
    std::map<HRASCONN, std::shared_ptr<CPppdConnection>> all;
    {
        std::lock_guard g(lock_);
        all.swap(connections_);
    }
    for (auto& [handle, c] : all) c->HangUp();
    // Each destructor waits (bounded) for its pppd to end.
}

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

int CRemoteAccess::writeScratchFile(const std::string& prefix, const std::string& content, std::string& path) {
    if (!EnsurePrivateFolder(list_.Folder())) return kDialPppdNotStarted;
    std::string name;
    {
        std::lock_guard g(lock_);
        name = prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++scratchFiles_);
    }
    if (!WritePrivateFile(list_.Folder(), name, content)) return kDialPppdNotStarted;
    path = list_.Folder() + "/" + name;
    return 0;
}

int CRemoteAccess::prepareOwnFileDial(const RasDialParams& params, const std::string& number,
                                      const std::string& pppd, PppdLaunch& launch) {
    if (const int r = writeScratchFile("chat", RenderChatScript(number), launch.scratchFile); r != 0) return r;
    launch.argv = PppdArguments(pppd, phoneBook_.EntryPath(params.entryName), phoneBook_.SecretsPath(params.entryName),
                                ConnectCommand(config_.chatPath, launch.scratchFile));
    launch.record.entryPath = phoneBook_.EntryPath(params.entryName);
    return 0;
}

int CRemoteAccess::prepareSystemPeerDial(const RasDialParams& params, const EntryProperties& entry,
                                         const std::string& number, const std::string& pppd, PppdLaunch& launch) {
    const SystemPeerConfig& peer = *config_.systemPeer;
    if (!IsSetupNumber(number) || !IsSetupDevice(entry.devicePath)) return kDialSetupBadValue;
    const std::string dialFile = RenderUserDialFile(entry, params.userName, params.password);
    if (const int r = writeScratchFile("dial", dialFile, launch.scratchFile); r != 0) return r;
    launch.argv = SystemPeerPppdArguments(pppd, kSystemPeerName, launch.scratchFile);
    launch.record.entryPath = launch.scratchFile;
    const SystemDialSetup installed = ReadSystemDialSetup(peer.peerFolder, peer.chatFolder);
    if (installed.number == number && installed.device == entry.devicePath) return 0;
    if (!peer.elevate.empty()) launch.setup.push_back(peer.elevate);
    for (const std::string& arg : {peer.setupProgram, number, entry.devicePath}) launch.setup.push_back(arg);
    // Both values passed the helper's grammar: quoting them is enough for a shell.
    std::lock_guard g(lock_);
    adminCommand_ = "sudo " + peer.setupProgram + " '" + number + "' '" + entry.devicePath + "'";
    const bool noPolkit = !peer.elevate.empty() && ResolveProgram(peer.elevate).empty();
    launch.setupError = noPolkit ? kDialSetupMissing : kDialSetupFailed;
    launch.setupRefused = kDialSetupRefused;
    return 0;
}

Failure CRemoteAccess::failure(int code) { return Failure{code, ErrorText(code)}; }

Result<HRASCONN> CRemoteAccess::Dial(const RasDialParams& params, HWND notify) {
    EntryProperties entry;
    if (const int r = phoneBook_.GetEntryProperties(params.entryName, entry); r != kRasOk) return failure(r);
    const std::string number = params.phoneNumber.empty() ? entry.localNumber : params.phoneNumber;
    if (!IsDialNumber(number)) return failure(kRasInvalidParameter);
    // The account reaches pppd only through the entry's private files.
    if (const int r = phoneBook_.SetDialParams(params.entryName, params.userName, params.password); r != kRasOk)
        return failure(r);
    const std::string pppd = ResolveProgram(config_.pppdPath);
    if (pppd.empty()) return failure(kDialPppdMissing);
    PppdLaunch launch;
    const int prepared = config_.systemPeer ? prepareSystemPeerDial(params, entry, number, pppd, launch)
                                            : prepareOwnFileDial(params, number, pppd, launch);
    if (prepared != 0) return failure(prepared);
    launch.record.entryName = params.entryName;
    launch.record.deviceName = entry.deviceName;
    launch.notify = notify;
    launch.killBound = config_.killBound;
    std::shared_ptr<CPppdConnection> c;
    if (const int r = CPppdConnection::Launch(launch, list_, c); r != 0) {
        const std::size_t slash = launch.scratchFile.rfind('/');
        RemovePrivateFile(list_.Folder(), launch.scratchFile.substr(slash + 1));
        return failure(r);
    }
    return add(std::move(c));
}

Result<ConnectStatus> CRemoteAccess::ConnectionStatus(HRASCONN connection) {
    std::shared_ptr<CPppdConnection> released;
    std::unique_lock g(lock_);
    auto it = connections_.find(connection);
    const bool gone = it == connections_.end() || (it->second->HangUpRequested() && it->second->Ended());
    if (!gone) return ConnectStatus{it->second->State(), it->second->Error()};
    if (it != connections_.end()) {
        released = std::move(it->second);
        connections_.erase(it);
    }
    g.unlock();
    return failure(kRasInvalidHandle);
}

Result<bool> CRemoteAccess::EndConnection(HRASCONN connection) {
    const auto c = find(connection);
    if (!c) return failure(kRasInvalidHandle);
    c->HangUp();
    return true;
}

Result<std::vector<RasConnection>> CRemoteAccess::Connections() {
    std::vector<ConnectionRecord> records;
    if (!list_.Load(records)) return failure(kRasCannotWritePhoneBook);
    std::vector<RasConnection> out;
    std::lock_guard g(lock_);
    for (const auto& r : records) {
        bool known = false;
        for (const auto& [h, c] : connections_) known = known || c->Record().pid == r.pid;
        if (known) continue;
        if (!IsRecordedPppd(r)) {
            list_.Remove(r.pid);  // stale: that pppd is gone
            continue;
        }
        connections_.emplace(next_++, CPppdConnection::Adopt(r, list_, config_.killBound));
    }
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

int CRemoteAccess::Dial(const RasDialParams& params, HWND notify, HRASCONN& connection) {
    const Result<HRASCONN> r = Dial(params, notify);
    connection = r ? r.value() : kNoConnection;
    return RasCode(r);
}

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
