/*
 * Turns events such as calls, messages, lost connections and used-up allowances into desktop
 * notices. Each On... method builds the title, body, subject and actions in the user's language
 * and hands them to Tell. Tell passes the notice to the sink unless notices are switched off or
 * the program's window is in front; the lost card and the allowance warnings skip the window test.
 * Both conditions are asked anew for every notice, so a changed setting takes effect at once.
 */
#include "core/remote/desktop_notifier.h"

#include "core/platform/translate.h"

#include <algorithm>

namespace nb {
namespace {

// "张三 (13800138000)", the number alone, or "未知号码" for a withheld one.
std::string callerText(const std::string& name, const std::string& number) {
    std::string caller = number.empty() ? Tr("CDesktopNotifier", "未知号码") : number;
    if (!name.empty()) caller = name + " (" + caller + ")";
    return caller;
}

// Replying and calling back need a number, so a withheld one leaves only View.
std::vector<NoticeAction> withNumber(const std::string& number, NoticeAction action) {
    if (number.empty()) return {NoticeAction::View};
    return {action, NoticeAction::View};
}

// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    // A stray continuation byte counts as one, so malformed text still moves forward.
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

} // namespace

std::string NoticeActionLabel(NoticeAction action) {
    switch (action) {
    case NoticeAction::Reply: return Tr("CDesktopNotifier", "回复");
    case NoticeAction::CallBack: return Tr("CDesktopNotifier", "回拨");
    case NoticeAction::View: break;
    }
    // Reached for View, and also for a value outside the enumeration.
    return Tr("CDesktopNotifier", "查看");
}

// Cuts by characters and not bytes, so a multi-byte character is never split: "你好吗" with a limit
// of 2 gives "你好…".
std::string FirstWords(const std::string& text, std::size_t limit) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The minimum keeps a sequence cut off at the end of the text from reaching beyond it.
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        // Tested only when another character follows, so a text of exactly `limit` characters gets
        // no ellipsis.
        if (characters == limit) return shown + "…";
        const char c = text[at];
        if (c == '\n' || c == '\r' || c == '\t') {
            // Line breaks and tabs become one space, and none at the start: "a\r\nb" shows as "a
            // b". Each of them still counts towards the limit.
            if (!shown.empty() && shown.back() != ' ') shown += ' ';
        } else {
            shown.append(text, at, length);
        }
        ++characters;
        at += length;
    }
    return shown;
}

CDesktopNotifier::CDesktopNotifier(DesktopNoticeSink* sink, std::function<bool()> enabled,
                                   std::function<bool()> windowInFront)
    : sink_(sink), enabled_(std::move(enabled)), windowInFront_(std::move(windowInFront)) {}

// Both functions must be set, since calling an empty std::function throws; the sink may be null.
bool CDesktopNotifier::WillTell() const { return sink_ && sink_->Available() && enabled_() && !windowInFront_(); }

void CDesktopNotifier::Tell(const DesktopNotice& notice, bool evenInFront) {
    // `evenInFront` lifts only the window test; the user's setting still holds.
    if (!sink_ || !enabled_() || (!evenInFront && windowInFront_())) return;
    sink_->Show(notice);
}

void CDesktopNotifier::OnRing(const std::string& name, const std::string& number) {
    Tell({Tr("CDesktopNotifier", "来电"), callerText(name, number), NoticeSubject::Ring, number, {NoticeAction::View}});
}

void CDesktopNotifier::OnNewMessage(int waiting) {
    // The count is shown from two upwards; 0 and 1 both give the text for a single message.
    Tell({Tr("CDesktopNotifier", "新短信"),
          waiting > 1 ? WithArg(Tr("CDesktopNotifier", "RUIM卡上有 %1 条未读短信"), std::to_string(waiting))
                      : Tr("CDesktopNotifier", "收到一条新短信"),
          NoticeSubject::MessagesWaiting, {}, {NoticeAction::View}});
}

void CDesktopNotifier::OnMessageRead(const std::string& name, const std::string& number, const std::string& text) {
    // The name goes first, then the number, then the text for an unknown one.
    const std::string from = name.empty() ? (number.empty() ? Tr("CDesktopNotifier", "未知号码") : number) : name;
    Tell({WithArg(Tr("CDesktopNotifier", "%1 的新短信"), from), FirstWords(text), NoticeSubject::Message, number,
          withNumber(number, NoticeAction::Reply)});
}

void CDesktopNotifier::OnMissedCall(const std::string& name, const std::string& number) {
    Tell({Tr("CDesktopNotifier", "未接来电"), callerText(name, number), NoticeSubject::MissedCall, number,
          withNumber(number, NoticeAction::CallBack)});
}

void CDesktopNotifier::OnConnectionLost() {
    Tell({Tr("CDesktopNotifier", "网络连接已断开"), Tr("CDesktopNotifier", "数据连接意外中断，程序已恢复到正常状态"),
          NoticeSubject::ConnectionLost, {}, {}});
}

void CDesktopNotifier::OnCardLost() {
    Tell({Tr("CDesktopNotifier", "通信端口已经失效"), Tr("CDesktopNotifier", "上网卡插回后程序将自动恢复"),
          NoticeSubject::CardLost, {}, {}},
         true);
}

void CDesktopNotifier::OnAllowance(bool data, int percent, int limit) {
    // The first index is time or data, the second whether the allowance is used up. The macro
    // marks the texts for the translation tools, and Tr looks up the chosen one below.
    static constexpr const char* kBodies[2][2] = {
        {NB_TRANSLATE_NOOP("CDesktopNotifier", "本计费周期的上网时间达到套餐 %1 小时的 80%"),
         NB_TRANSLATE_NOOP("CDesktopNotifier", "本计费周期的上网时间套餐 %1 小时已用完")},
        {NB_TRANSLATE_NOOP("CDesktopNotifier", "本计费周期已用流量达到套餐 %1 MB 的 80%"),
         NB_TRANSLATE_NOOP("CDesktopNotifier", "本计费周期的流量套餐 %1 MB 已用完")}};
    // For data at 85 percent with a limit of 500 this picks [1][0], and the notice speaks of 80%
    // of 500 MB: the percentage chooses the text but isn't printed.
    const char* body = kBodies[data ? 1 : 0][percent >= 100 ? 1 : 0];
    Tell({data ? Tr("CDesktopNotifier", "流量提醒") : Tr("CDesktopNotifier", "上网时间提醒"),
          WithArg(Tr("CDesktopNotifier", body), std::to_string(limit)), NoticeSubject::Allowance, {}, {}},
         true);
}

} // namespace nb
