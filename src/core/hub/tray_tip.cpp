#include "core/hub/tray_tip.h"

#include "core/platform/translate.h"

namespace nb {

std::string TrayTip(const TrayTipState& s) {
    std::string tip = "LUMO NB-3150";
    // The messages already stored are there with or without a card.
    const std::string unread =
        s.unread > 0 ? "\n" + WithArg(Tr("TrayTip", "未读短信：%1 条"), std::to_string(s.unread)) : std::string();
    if (!s.cardUsable) {
        // Without a usable card there is no signal or connection to speak of.
        return tip + "\n" + (s.cardProblem.empty() ? Tr("TrayTip", "卡不能使用") : s.cardProblem) + unread;
    }
    tip += "\n" + (s.signalBars < 0 ? Tr("TrayTip", "信号：正在检测")
                                    : WithArg(Tr("TrayTip", "信号：%1/8"), std::to_string(s.signalBars)));
    tip += "\n" + Tr("TrayTip", "RUIM卡：就绪");
    tip += "\n" + (s.connected ? Tr("TrayTip", "网络：已连接") : Tr("TrayTip", "网络：未连接"));
    return tip + unread;
}

} // namespace nb
