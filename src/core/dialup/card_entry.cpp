#include "core/dialup/card_entry.h"

#include "core/platform/alert.h"
#include "core/platform/translate.h"

#include <vector>

namespace nb {
namespace {

constexpr const char* kCardNumber = "#777";

bool isCardModem(std::string_view deviceName) { return deviceName.find(kCardModemName) != std::string_view::npos; }

void setNumberAndDevice(EntryProperties& p, const CardEntrySettings& s) {
    p.localNumber = kCardNumber;
    p.deviceType = s.deviceType;
    p.deviceName = s.deviceName;
    p.devicePath = s.devicePath;
}

int writeEntry(CEntryBook& book, const CardEntrySettings& s, const EntryProperties& p) {
    if (book.SetEntryProperties(s.entryName, p) != kRasOk) return 0;
    const std::string password = s.password ? s.password() : std::string{};
    return book.SetDialParams(s.entryName, s.userName, password) == kRasOk ? 1 : 0;
}

} // namespace

int PrepareCardEntry(CEntryBook& book, const CardEntrySettings& s) {
    switch (book.ValidateEntryName(s.entryName)) {
    case kRasOk: return CreateCardEntry(book, s);
    case kRasEntryExists: return UpdateCardEntry(book, s);
    default: return 0;
    }
}

int CreateCardEntry(CEntryBook& book, const CardEntrySettings& s) {
    EntryProperties p = book.DefaultProperties();
    p.options = kCardEntryOptions;
    p.protocols = kProtocolIp;
    p.framing = kFramingPpp;
    setNumberAndDevice(p, s);
    return writeEntry(book, s, p);
}

int UpdateCardEntry(CEntryBook& book, const CardEntrySettings& s) {
    EntryProperties p;
    if (book.GetEntryProperties(s.entryName, p) != kRasOk) return 0;
    setNumberAndDevice(p, s);
    return writeEntry(book, s, p);
}

CardEntrySearch FindCardEntry(CEntryBook& book, const CardEntrySettings& s, std::string& entryName) {
    if (!PrepareCardEntry(book, s)) {
        Alert(Tr("CardEntry", "RAS网络错误！程序退出！"), AlertIcon::Stop);
        return CardEntrySearch::CloseProgram;
    }
    std::vector<std::string> names;
    book.EnumEntries(names);  // a list that cannot be read counts as empty
    if (names.empty()) {
        if (!CreateCardEntry(book, s)) {
            Alert(Tr("CardEntry", "操作系统的拨号连接被破坏！请重新试！"), AlertIcon::Stop);
            return CardEntrySearch::NotFound;
        }
        Alert(Tr("CardEntry", "RAS网络错误！程序退出！"), AlertIcon::Stop);
        return CardEntrySearch::CloseProgram;
    }
    for (const auto& name : names) {
        EntryProperties p;
        if (book.GetEntryProperties(name, p) != kRasOk) continue;
        if (isCardModem(p.deviceName) && name == s.entryName) {
            entryName = name;
            return CardEntrySearch::Found;
        }
    }
    Alert(Tr("CardEntry", "设备正在初始化！请稍候再操作"), AlertIcon::Information);
    return CardEntrySearch::NotFound;
}

int ClearLeftoverConnections(CRemoteAccess& ras) {
    const Result<std::vector<RasConnection>> connections = ras.Connections();
    if (!connections) {
        Alert(Tr("CardEntry", "系统的拨号网络服务出错！"), AlertIcon::Stop);
        return -1;
    }
    for (const auto& c : connections.value()) {
        if (!isCardModem(c.deviceName)) continue;
        Alert(Tr("CardEntry", "清除上次未关闭的连接！"), AlertIcon::Information);
        (void)ras.EndConnection(c.handle);
        break;  // the first card connection only
    }
    return 1;
}

} // namespace nb
