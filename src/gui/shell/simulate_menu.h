#pragma once
// The "模拟" items of the tray menu and the window's context menu, offered
// only with --simulate: they make the simulated card do what a real one
// does unasked, so every function can be seen working.
#include "gui/shell/tray_menu.h"
#include "gui/shell/way_back.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nb {

enum SimulateCommand : unsigned {
    kSimHeading = 33000,
    kSimRingContact,
    kSimRingStranger,
    kSimRingWithheld,
    kSimMessage,
    kSimChineseMessage,
    kSimSeveralMessages,
    kSimFarEndAnswers,
    kSimFarEndHangsUp,
    kSimPullCard,
    kSimInsertCard,
};

inline bool IsSimulateCommand(unsigned command) { return command > kSimHeading && command <= kSimInsertCard; }

// A separator, the greyed heading "模拟" and the items for a card that is
// in (or pulled out).
std::vector<TrayMenuItem> SimulateMenuItems(bool cardIn);

// What the simulate items do; the main window holds one in --simulate.
class CardSimulation {
public:
    virtual ~CardSimulation() = default;
    // The items to add to a menu now.
    virtual std::vector<TrayMenuItem> MenuItems() const = 0;
    virtual void Run(unsigned command) = 0;
};

// The card-side events, through the simulated card's control commands. A
// call rings as a real one does, every few seconds, until it is answered or
// rejected, or goes unanswered and is missed.
class CCardSimulation final : public QObject, public CardSimulation {
public:
    using Query = std::function<bool()>;
    using NumberSource = std::function<std::string()>;
    // One control command to the card; its answer, "OK ..." or "ERROR ...".
    using Control = std::function<std::string(const std::string& command)>;

    struct Links {
        Control control;
        Query cardIn;
        Query ringing;              // the main window still shows the call ringing
        NumberSource contactNumber; // a number of the phone book, empty for none; asked on the store's worker
    };

    static constexpr int kRingEveryMs = 3000;
    static constexpr int kRingsBeforeMissed = 6;

    explicit CCardSimulation(Links links, int ringEveryMs = kRingEveryMs);

    std::vector<TrayMenuItem> MenuItems() const override { return SimulateMenuItems(links_.cardIn()); }
    void Run(unsigned command) override;

private:
    void Ring(const std::string& number);
    void RingAgain();
    void Send(const std::string& command);

    Links links_;
    QTimer ringTimer_;
    std::string ringNumber_;
    int rings_ = 0;
    std::shared_ptr<WayBack> back_ = WayBackTo(this);
};

} // namespace nb
