/*
 * Keeps the card's phone-book entry in step with the settings and hangs up a card connection that
 * is still listed. PrepareCardEntry chooses between creating and updating, and both end in
 * writeEntry. CheckCardEntry prepares the entry, reads the book back to confirm it, and returns
 * the text for the user instead of showing it. ClearLeftoverConnections works on connections, not
 * on the book, and shows its alerts itself.
 */
#include "core/dialup/card_entry.h"

#include "core/platform/alert.h"
#include "core/platform/translate.h"

#include <vector>

namespace nb {
namespace {

constexpr const char* kCardNumber = "#777";

// A substring match, so a name with something added, such as a trailing " #2", still counts; an
// empty name does not.
bool isCardModem(std::string_view deviceName) { return deviceName.find(kCardModemName) != std::string_view::npos; }

void setNumberAndDevice(EntryProperties& p, const CardEntrySettings& s) {
    p.localNumber = kCardNumber;
    p.deviceType = s.deviceType;
    p.deviceName = s.deviceName;
    p.devicePath = s.devicePath;
}

int writeEntry(CEntryBook& book, const CardEntrySettings& s, const EntryProperties& p, const std::string& password) {
    // Both steps must succeed for a 1; if the second fails, the properties already written are not
    // taken back.
    if (book.SetEntryProperties(s.entryName, p) != kRasOk) return 0;
    return book.SetDialParams(s.entryName, s.userName, password) == kRasOk ? 1 : 0;
}

} // namespace

int PrepareCardEntry(CEntryBook& book, const CardEntrySettings& s, const std::string& password) {
    // The name check also tells whether the entry exists: kRasOk means the name is free to create,
    // and a result other than these two gives up without writing.
    switch (book.ValidateEntryName(s.entryName)) {
    case kRasOk: return CreateCardEntry(book, s, password);
    case kRasEntryExists: return UpdateCardEntry(book, s, password);
    default: return 0;
    }
}

int CreateCardEntry(CEntryBook& book, const CardEntrySettings& s, const std::string& password) {
    EntryProperties p = book.DefaultProperties();
    p.options = kCardEntryOptions;
    p.protocols = kProtocolIp;
    p.framing = kFramingPpp;
    setNumberAndDevice(p, s);
    return writeEntry(book, s, p, password);
}

int UpdateCardEntry(CEntryBook& book, const CardEntrySettings& s, const std::string& password) {
    // Starts from the stored properties, so options, protocols and framing keep their values; only
    // the number and the device fields are replaced.
    EntryProperties p;
    if (book.GetEntryProperties(s.entryName, p) != kRasOk) return 0;
    setNumberAndDevice(p, s);
    return writeEntry(book, s, p, password);
}

CardEntryCheck CheckCardEntry(CEntryBook& book, const CardEntrySettings& s, const std::string& password) {
    const auto told = [](CardEntrySearch search, std::string text, AlertIcon icon) {
        return CardEntryCheck{search, {}, std::move(text), icon};
    };
    if (!PrepareCardEntry(book, s, password))
        return told(CardEntrySearch::CloseProgram, Tr("CardEntry", "RAS网络错误！程序退出！"), AlertIcon::Stop);
    std::vector<std::string> names;
    book.EnumEntries(names);  // a list that cannot be read counts as empty
    if (names.empty()) {
        if (!CreateCardEntry(book, s, password))
            return told(CardEntrySearch::NotFound, Tr("CardEntry", "操作系统的拨号连接被破坏！请重新试！"), AlertIcon::Stop);
        return told(CardEntrySearch::CloseProgram, Tr("CardEntry", "RAS网络错误！程序退出！"), AlertIcon::Stop);
    }
    for (const auto& name : names) {
        EntryProperties p;
        if (book.GetEntryProperties(name, p) != kRasOk) continue;
        // The entry was just written with s.deviceName, so if that name lacks kCardModemName, even
        // the entry with the right name is passed over and the search ends as NotFound.
        if (isCardModem(p.deviceName) && name == s.entryName) return CardEntryCheck{CardEntrySearch::Found, name, {}, {}};
    }
    return told(CardEntrySearch::NotFound, Tr("CardEntry", "设备正在初始化！请稍候再操作"), AlertIcon::Information);
}

int ClearLeftoverConnections(CRemoteAccess& ras, HRASCONN* hungUp) {
    // Reset first, so the caller reads kNoConnection on each path that hangs up nothing.
    if (hungUp) *hungUp = kNoConnection;
    const Result<std::vector<RasConnection>> connections = ras.Connections();
    if (!connections) {
        Alert(Tr("CardEntry", "系统的拨号网络服务出错！"), AlertIcon::Stop);
        return -1;
    }
    ras.RemoveLeftoverFiles();
    for (const auto& c : connections.value()) {
        if (!isCardModem(c.deviceName)) continue;
        Alert(Tr("CardEntry", "清除上次未关闭的连接！"), AlertIcon::Information);
        // The handle is passed on only when EndConnection reports success; the function returns 1
        // either way.
        if (ras.EndConnection(c.handle) && hungUp) *hungUp = c.handle;
        break;  // the first card connection only
    }
    return 1;
}

} // namespace nb
