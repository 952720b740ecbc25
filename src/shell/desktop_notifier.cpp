/*
 * Words the notices for three events and passes them through one gate, Tell, which drops them when
 * they are not wanted.
 */
#include "shell/desktop_notifier.h"

#include "platform/translate.h"

namespace nb {

CDesktopNotifier::CDesktopNotifier(DesktopNoticeSink* sink, std::function<bool()> enabled,
                                   std::function<bool()> windowInFront)
    : sink_(sink), enabled_(std::move(enabled)), windowInFront_(std::move(windowInFront)) {}

void CDesktopNotifier::Tell(const DesktopNotice& notice) {
    // The null test comes first, so without a sink neither callback is asked. Both must hold a
    // function, since calling an empty std::function throws.
    if (!sink_ || !enabled_() || windowInFront_()) return;
    sink_->Show(notice);
}

void CDesktopNotifier::OnNewMessage(int waiting) {
    Tell({Tr("CDesktopNotifier", "新短信"),
          waiting > 1 ? WithArg(Tr("CDesktopNotifier", "RUIM卡上有 %1 条未读短信"), std::to_string(waiting))
                      : Tr("CDesktopNotifier", "收到一条新短信")});
}

void CDesktopNotifier::OnMissedCall(const std::string& name, const std::string& number) {
    // The number, or its placeholder, goes in brackets once a name is known: Li with 123 gives Li
    // (123).
    std::string caller = number.empty() ? Tr("CDesktopNotifier", "未知号码") : number;
    if (!name.empty()) caller = name + " (" + caller + ")";
    Tell({Tr("CDesktopNotifier", "未接来电"), caller});
}

void CDesktopNotifier::OnConnectionLost() {
    Tell({Tr("CDesktopNotifier", "网络连接已断开"), Tr("CDesktopNotifier", "数据连接意外中断，程序已恢复到正常状态")});
}

} // namespace nb
