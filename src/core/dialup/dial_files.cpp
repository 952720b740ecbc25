/*
 * Prepares everything a pppd start needs, without starting it. Write looks up the entry, checks
 * the number, stores the account and finds pppd, then takes one of two ways. With a systemPeer the
 * user's options go into the scratch file and the installed peer does the rest; otherwise the
 * scratch file is a chat script and pppd reads the entry's own files. The first step that fails
 * ends the work with its code, and the caller's PreparedDial is then left as it was.
 */
#include "core/dialup/dial_files.h"

#include "core/dialup/chat_script.h"
#include "core/dialup/dial_errors.h"
#include "core/dialup/entry_book.h"
#include "core/dialup/entry_file_format.h"
#include "core/dialup/option_words.h"
#include "core/dialup/pppd_command.h"
#include "core/dialup/private_file.h"

namespace nb {

CDialFiles::CDialFiles(Config config) : config_(std::move(config)) {}

// Sets path only once the file is written. Either failure is reported as kDialPppdNotStarted.
int CDialFiles::writeScratchFile(const std::string& prefix, const std::string& content, std::string& path) const {
    if (!EnsurePrivateFolder(config_.runtimeFolder)) return kDialPppdNotStarted;
    const std::string name = prefix + config_.scratchSuffix;
    if (!WritePrivateFile(config_.runtimeFolder, name, content)) return kDialPppdNotStarted;
    path = config_.runtimeFolder + "/" + name;
    return 0;
}

int CDialFiles::prepareOwnFileDial(const RasDialParams& params, const std::string& number, const std::string& pppd,
                                   PppdLaunch& launch) const {
    if (const int r = writeScratchFile("chat", RenderChatScript(number), launch.scratchFile); r != 0) return r;
    const CEntryBook book(config_.phoneBookFolder);
    launch.argv = PppdArguments(pppd, book.EntryPath(params.entryName), book.SecretsPath(params.entryName),
                                ConnectCommand(config_.chatPath, launch.scratchFile));
    // IsRecordedPppd looks for this path after "file" in the running process's arguments, so it
    // must be the same entry path that pppd is given above.
    launch.record.entryPath = book.EntryPath(params.entryName);
    return 0;
}

int CDialFiles::prepareSystemPeerDial(const RasDialParams& params, const EntryProperties& entry,
                                      const std::string& number, const std::string& pppd,
                                      PreparedDial& prepared) const {
    const SystemPeerConfig& peer = *config_.systemPeer;
    PppdLaunch& launch = prepared.launch;
    // Checked before anything is written here, because both values later become arguments of the
    // setup helper and part of the command shown to an administrator.
    if (!IsSetupNumber(number) || !IsSetupDevice(entry.devicePath)) return kDialSetupBadValue;
    const std::string dialFile = RenderUserDialFile(entry, params.userName, params.password);
    if (const int r = writeScratchFile("dial", dialFile, launch.scratchFile); r != 0) return r;
    launch.argv = SystemPeerPppdArguments(pppd, kSystemPeerName, launch.scratchFile);
    launch.record.entryPath = launch.scratchFile;
    const SystemDialSetup installed = ReadSystemDialSetup(peer.peerFolder, peer.chatFolder);
    // Both values must match. If the number is the same but the card has moved to another port,
    // the helper still has to run, and it is given both.
    if (installed.number == number && installed.device == entry.devicePath) return 0;
    // The command reads: elevate, setupProgram, number, device. With elevate empty it begins at
    // setupProgram.
    if (!peer.elevate.empty()) launch.setup.push_back(peer.elevate);
    for (const std::string& arg : {peer.setupProgram, number, entry.devicePath}) launch.setup.push_back(arg);
    // Both values passed the helper's grammar: quoting them is enough for a shell.
    prepared.adminCommand = "sudo " + peer.setupProgram + " '" + number + "' '" + entry.devicePath + "'";
    // Whether the elevating program exists is found out now, so that a failed setup can later be
    // told as missing polkit rather than as a failed helper.
    const bool noPolkit = !peer.elevate.empty() && ResolveProgram(peer.elevate).empty();
    launch.setupError = noPolkit ? kDialSetupMissing : kDialSetupFailed;
    launch.setupRefused = kDialSetupRefused;
    return 0;
}

int CDialFiles::Write(const RasDialParams& params, PreparedDial& prepared) const {
    CEntryBook book(config_.phoneBookFolder);
    EntryProperties entry;
    if (const int r = book.GetEntryProperties(params.entryName, entry); r != kRasOk) return r;
    // A number given for this dial wins over the entry's own. The check below covers whichever was
    // chosen, since RenderChatScript inserts it unescaped.
    const std::string number = params.phoneNumber.empty() ? entry.localNumber : params.phoneNumber;
    if (!IsDialNumber(number)) return kRasInvalidParameter;
    // The account reaches pppd only through the entry's private files.
    if (const int r = book.SetDialParams(params.entryName, params.userName, params.password); r != kRasOk) return r;
    const std::string pppd = ResolveProgram(config_.pppdPath);
    if (pppd.empty()) return kDialPppdMissing;
    PppdLaunch& launch = prepared.launch;
    const int written = config_.systemPeer ? prepareSystemPeerDial(params, entry, number, pppd, prepared)
                                           : prepareOwnFileDial(params, number, pppd, launch);
    if (written != 0) return written;
    // Completes the record except for pid and startTime, which exist only once pppd runs.
    launch.record.entryName = params.entryName;
    launch.record.deviceName = entry.deviceName;
    launch.killBound = config_.killBound;
    return 0;
}

} // namespace nb
