/*
 * Builds the simulate part of a menu and turns a chosen item into text commands for the simulated
 * card. Run passes messages and plug events straight to Send, while an incoming call goes through
 * Ring, which resets the call's state, and then RingAgain, which the timer repeats until the call
 * is over. One number, one count and one timer serve every call, so a new call takes the place of
 * one still ringing.
 */
#include "gui/shell/simulate_menu.h"

#include "core/platform/debug.h"
#include "core/store/store_worker.h"

#include <QCoreApplication>

namespace nb {
namespace {


// Stand-ins for the other party of the demonstration. The messages stay
// Chinese whatever the desktop's language: they come from the card's network.
constexpr const char* kStranger = "13912345678";
constexpr const char* kContactFallback = "13800138000";
constexpr const char* kCarrier = "10086";

} // namespace

std::vector<TrayMenuItem> SimulateMenuItems(bool cardIn) {
    std::vector<TrayMenuItem> items = {
        {kCmdSeparator, {}, 0, false},
        {kSimHeading, QCoreApplication::translate("SimulateMenu", "模拟"), 0, false, true},
    };
    // With the card out, only putting it back makes sense, so the list ends here with three
    // entries.
    if (!cardIn) {
        items.push_back({kSimInsertCard, QCoreApplication::translate("SimulateMenu", "插入上网卡"), 0, false});
        return items;
    }
    items.insert(items.end(), {
        {kSimRingContact, QCoreApplication::translate("SimulateMenu", "来电：电话簿中的联系人"), 0, false},
        {kSimRingStranger, QCoreApplication::translate("SimulateMenu", "来电：陌生号码"), 0, false},
        {kSimRingWithheld, QCoreApplication::translate("SimulateMenu", "来电：隐藏号码"), 0, false},
        {kSimMessage, QCoreApplication::translate("SimulateMenu", "收到短信"), 0, false},
        {kSimChineseMessage, QCoreApplication::translate("SimulateMenu", "收到短信：中文和表情"), 0, false},
        {kSimSeveralMessages, QCoreApplication::translate("SimulateMenu", "收到多条短信"), 0, false},
        {kSimFarEndAnswers, QCoreApplication::translate("SimulateMenu", "对方接听去电"), 0, false},
        {kSimFarEndHangsUp, QCoreApplication::translate("SimulateMenu", "对方挂断电话"), 0, false},
        {kSimPullCard, QCoreApplication::translate("SimulateMenu", "拔出上网卡"), 0, false},
    });
    return items;
}

CCardSimulation::CCardSimulation(Links links, int ringEveryMs) : links_(std::move(links)) {
    ringTimer_.setInterval(ringEveryMs);
    connect(&ringTimer_, &QTimer::timeout, this, &CCardSimulation::RingAgain);
}

void CCardSimulation::Run(unsigned command) {
    switch (command) {
    case kSimRingContact:
        // A locked phone book holds up only this ring.
        StoreWorker().Run([source = links_.contactNumber, back = back_, this] {
            // The phone book is asked on the store's worker, which uses only its own copies of the
            // source and of back_; `this` is not touched until the posted step runs.
            const std::string number = source ? source() : std::string();
            // An empty number has to be replaced here, because Ring takes an empty string for a
            // caller who withholds the number.
            back->Post([this, number] { Ring(number.empty() ? kContactFallback : number); });
        });
        break;
    case kSimRingStranger: Ring(kStranger); break;
    case kSimRingWithheld: Ring({}); break;
    case kSimMessage:
        Send(std::string("sms ") + kCarrier + " " +
             "尊敬的客户，您本月的话费余额为 52.30 元。");
        break;
    case kSimChineseMessage:
        Send(std::string("sms ") + kStranger + " " + "周末一起去爬山吧？☀😀 记得带水和伞！");
        break;
    case kSimSeveralMessages:
        Send(std::string("sms ") + kCarrier + " " + "您已成功订购流量包。");
        Send(std::string("sms ") + kStranger + " " + "到了吗？");
        Send(std::string("sms ") + kStranger + " " + "我在门口等你 👋");
        break;
    case kSimFarEndAnswers: Send("answer"); break;
    case kSimFarEndHangsUp: Send("end"); break;
    case kSimPullCard:
        // Stopped before the card goes, so that the timer does not ring on a pulled card.
        ringTimer_.stop();
        Send("unplug");
        break;
    case kSimInsertCard: Send("plug"); break;
    default: break;
    }
}

// The first ring goes out at once and the timer brings the rest; starting a timer that already
// runs begins its interval anew.
void CCardSimulation::Ring(const std::string& number) {
    ringNumber_ = number;
    rings_ = 0;
    RingAgain();
    ringTimer_.start();
}

void CCardSimulation::RingAgain() {
    // The first rings arrive before the window follows the call.
    if (rings_ >= 2 && !links_.ringing()) {
        ringTimer_.stop();
        return;
    }
    // Asked only after the check above, so a call answered after its last ring is not reported as
    // missed. With the default 3000 ms and 6 rings, the rings go out at 0, 3, 6, 9, 12 and 15
    // seconds and "missed" at 18.
    if (rings_ == kRingsBeforeMissed) {
        ringTimer_.stop();
        Send("missed");
        return;
    }
    ++rings_;
    Send(ringNumber_.empty() ? "ring" : "ring " + ringNumber_);
}

void CCardSimulation::Send(const std::string& command) {
    const std::string answer = links_.control(command);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix "OK". A refusal goes to the debug channel alone; callers do not learn of it.
    if (answer.rfind("OK", 0) != 0) DebugOut("simulate: " + command + ": " + answer);
}

} // namespace nb
