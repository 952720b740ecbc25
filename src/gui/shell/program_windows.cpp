/*
 * Makes the windows the main window asks for and hands each over as an owning pointer, mostly
 * behind an interface, so the caller decides how long it lives. Pages and history lists are asked
 * for by number, and a number with no window gives a null pointer. The skin file names are read
 * from the settings at each request, while the port and the other dial-up links are the ones given
 * at construction. The settings sheet and the about box are different: they live on the stack and
 * the call returns once the user has closed them.
 */
#include "gui/shell/program_windows.h"

#include "gui/testhooks/test_hooks.h"

#include "gui/pages/dialup_page.h"
#include "gui/lists/net_record_dlg.h"
#include "gui/settings/setting_sheet.h"
#include "gui/pages/speed_wnd.h"
#include "gui/pages/call_page.h"
#include "gui/pages/incoming_call_page.h"
#include "gui/pages/sms_read_page.h"
#include "gui/pages/sms_send_page.h"
#include "gui/shell/about_dlg.h"
#include "core/hub/activity_state.h"
#include "gui/shell/help_window.h"
#include "gui/pages/history_chooser_page.h"
#include "gui/shell/tray_icon.h"
#include "gui/lists/add_contact.h"
#include "gui/lists/call_list_dlg.h"
#include "gui/lists/conversations_dlg.h"
#include "gui/lists/phone_book_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"
#include "gui/lists/sms_outbox_dlg.h"
#include "gui/skin/art.h"

namespace nb {
namespace {

// The history chooser talks to the main window only by posting to it.
class CChooserPage final : public CPage {
public:
    // Destroying this wrapper does not destroy the page; the parent widget does that. A parent is
    // therefore needed, as nothing here deletes the page, and the wrapper must not be used once
    // the parent is gone.
    CChooserPage(HWND mainWindow, const QString& skinFile, QWidget* parent)
        : page_(new CHistoryChooserPage(skinFile, parent)) {
        page_->SetMainWindow(mainWindow);
    }
    QWidget* Widget() override { return page_; }
    // The chooser has no handle to receive on, so nothing can be sent to it this way; its choice
    // travels in one direction, to the window set in the constructor.
    HWND Handle() const override { return kNoWindow; }

private:
    CHistoryChooserPage* page_;  // owned by its parent widget
};

// Puts the Qt tray icon behind TrayLink, so the main window can drive it without knowing its
// class. The icon is a member and goes when this object does.
class CDesktopTray final : public TrayLink {
public:
    explicit CDesktopTray(HWND mainWindow) : tray_(mainWindow, ui::AppIcon()) {}
    bool Add() override { return tray_.Add(); }
    void Remove() override { tray_.Remove(); }
    bool IsAdded() const override { return tray_.IsAdded(); }
    void SetToolTip(const std::string& tip) override { tray_.SetToolTip(QString::fromStdString(tip)); }
    void ShowUnread(int count) override { tray_.ShowUnread(count); }

private:
    CTrayIcon tray_;
};

} // namespace

CProgramWindows::CProgramWindows(const Settings& settings, DialupLinks links, std::string programDir)
    : settings_(settings), links_(std::move(links)), programDir_(std::move(programDir)) {}

std::unique_ptr<CPage> CProgramWindows::CreatePage(int page, HWND mainWindow, QWidget* parent) {
    // Dereferenced before the page is chosen, so the links must hold a port even when the request
    // is for the history chooser, which does not use it.
    CModemPort& port = *links_.port;
    switch (page) {
    case kPageSmsSend: return std::make_unique<CSmsSendPage>(mainWindow, port, mainSkin(), parent);
    case kPageSmsRead: return std::make_unique<CSmsReadPage>(mainWindow, port, mainSkin(), parent);
    case kPageCall: return std::make_unique<CCallPage>(mainWindow, port, mainSkin(), parent);
    case kPageIncomingCall: return std::make_unique<CIncomingCallPage>(mainWindow, port, mainSkin(), parent);
    case kPageDialup: {
        DialupPageSetup setup;
        setup.mainWindow = mainWindow;
        setup.links = links_;
        // The page gets a pointer to the caller's settings and not a copy, so they have to outlive
        // the page as well as this object.
        setup.settings = &settings_;
        setup.pageSkinFile = mainSkin();
        setup.subSkinFile = subSkin();
        // The default the setup was built with goes through the test hook, and what comes back
        // takes its place.
        setup.sysfsRoot = testhooks::SysfsRoot(setup.sysfsRoot);
        return std::make_unique<CDialupPage>(std::move(setup), parent);
    }
    case kPageHistoryChooser: return std::make_unique<CChooserPage>(mainWindow, mainSkin(), parent);
    default: return nullptr;
    }
}

std::unique_ptr<QWidget> CProgramWindows::CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) {
    return std::make_unique<CPhoneBookDlg>(mainWindow, at, subSkin());
}

std::unique_ptr<QWidget> CProgramWindows::CreateHistoryList(int list, HWND mainWindow,
                                                            const WindowAnchors& at) {
    // These numbers must stay in step with the main window's constants: 2 is its
    // kListReceivedMessages, 5 kListMissedCalls and 6 kListDataSessions. Its kNoHistoryList, 7,
    // matches no case and ends in the null pointer, so callers have to test the result.
    switch (list) {
    case 1: return std::make_unique<CSmsOutboxDlg>(mainWindow, at, subSkin());
    case 2: return std::make_unique<CSmsInboxDlg>(mainWindow, at, subSkin());
    case 3: return std::make_unique<CCallListDlg>(CallList::Dialled, mainWindow, at, subSkin());
    case 4: return std::make_unique<CCallListDlg>(CallList::Answered, mainWindow, at, subSkin());
    case 5: return std::make_unique<CCallListDlg>(CallList::Missed, mainWindow, at, subSkin());
    // The day the usage cycle starts is read here, when the list is made, as the skin file is.
    case 6:
        return std::make_unique<CNetRecordDlg>(mainWindow, at, subSkin(), programDir_,
                                               UsageViewSetup{settings_.usage.cycleStartDay, {}});
    default: return nullptr;
    }
}

std::unique_ptr<CSpeedWindowLink> CProgramWindows::CreateSpeedWindow(QWidget* owner) {
    return std::make_unique<CSpeedWnd>(owner);
}

std::unique_ptr<TrayLink> CProgramWindows::CreateTrayIcon(HWND mainWindow) {
    return std::make_unique<CDesktopTray>(mainWindow);
}

std::unique_ptr<CConversationsLink> CProgramWindows::CreateConversations(HWND mainWindow, const WindowAnchors& at) {
    return std::make_unique<CConversationsDlg>(mainWindow, at, subSkin());
}

void CProgramWindows::AddToContacts(const std::string& number, QWidget* owner) {
    AddNumberToContacts(owner, number, subSkin());
}

bool CProgramWindows::RunSettingsSheet(SheetValues& values, SoundOut& sound, const SheetTakeOver& takeOver,
                                       QWidget* owner) {
    CSetting_sheet sheet(values, sound, QString::fromStdString(programDir_), subSkin(), owner);
    // Has to come before exec(), which does not return until the sheet is closed.
    sheet.SetTakeOver(takeOver);
    // Anything but acceptance leaves here before the assignment below, so the sheet's edits are
    // copied back only when the user confirms them.
    if (sheet.exec() != QDialog::Accepted) return false;
    values = sheet.Values();
    return true;
}

void CProgramWindows::RunAbout(QWidget* owner) {
    CAboutDlg about(subSkin(), owner);
    about.exec();
}

void CProgramWindows::OpenHelp(QWidget* owner) { ShowHelp(owner); }

} // namespace nb
