#pragma once
// The windows the main window creates: its six pages once, the phone book
// and history lists on request, the speed window, and the modal settings
// sheet, About and help. One factory, so the real windows and stand-ins
// are swapped in one place.
#include "core/dialup/usage_plan.h"
#include "core/platform/window_message.h"
#include "core/hub/page.h"
#include "gui/lists/anchor_placement.h"

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace nb {

class SoundOut;

class CSpeedWindowLink {
public:
    virtual ~CSpeedWindowLink() = default;
    virtual QWidget* Widget() = 0;
    virtual HWND Handle() const = 0;
    virtual void ClearGraph() = 0;
};

// The conversations window, as the main window drives it.
class CConversationsLink {
public:
    virtual ~CConversationsLink() = default;
    virtual QWidget* Widget() = 0;
    virtual HWND Handle() const = 0;
    virtual void ShowNumber(const std::string& number) = 0;
};

// The notification-area icon; where the desktop has none, Add fails.
class TrayLink {
public:
    virtual ~TrayLink() = default;
    virtual bool Add() = 0;
    virtual void Remove() = 0;
    virtual bool IsAdded() const = 0;
    virtual void SetToolTip(const std::string&) {}
    // The count of unread messages on the icon.
    virtual void ShowUnread(int) {}
};

// The values the settings sheet edits: the five stored settings, whether
// calls and messages are also announced on the desktop, and whether the main
// window stays above other windows.
struct SheetValues {
    std::string skin;
    std::string ring;
    std::string sms;
    int minSignal = 0;
    int checkCount = 1;
    bool notifications = true;
    bool onTop = true;
    UsagePlan usage;
    bool operator==(const SheetValues&) const = default;
};

// Settings the sheet's Apply button takes over while the sheet stays open.
using SheetTakeOver = std::function<void(const SheetValues&)>;

class HubWindows {
public:
    virtual ~HubWindows() = default;
    // Pages 1, 2, 4, 5, 7 and 9, children of `parent`.
    virtual std::unique_ptr<CPage> CreatePage(int page, HWND mainWindow, QWidget* parent) = 0;
    virtual std::unique_ptr<QWidget> CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) = 0;
    // Lists 1..6: sent and received messages, dialled, answered and missed
    // calls, data sessions.
    virtual std::unique_ptr<QWidget> CreateHistoryList(int list, HWND mainWindow,
                                                       const WindowAnchors& at) = 0;
    virtual std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget* owner) = 0;
    // None where conversations are not part of the program (test stand-ins).
    virtual std::unique_ptr<CConversationsLink> CreateConversations(HWND, const WindowAnchors&) { return nullptr; }
    // The contact dialog filled with `number`; an accepted entry is stored.
    virtual void AddToContacts(const std::string&, QWidget*) {}
    virtual std::unique_ptr<TrayLink> CreateTrayIcon(HWND mainWindow) = 0;
    // True when the sheet ended with OK; `values` then holds its choices.
    // `sound` plays the tones the user tries.
    virtual bool RunSettingsSheet(SheetValues& values, SoundOut& sound, const SheetTakeOver& takeOver,
                                  QWidget* owner) = 0;
    virtual void RunAbout(QWidget* owner) = 0;
    virtual void OpenHelp(QWidget* owner) = 0;
};

} // namespace nb
