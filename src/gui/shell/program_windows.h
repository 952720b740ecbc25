/*
 * Declares the factory through which the main window gets its real windows; because it works
 * against the HubWindows interface, another implementation can stand in its place. Requests are
 * answered from state fixed at construction, apart from the settings, which are looked at afresh
 * each time.
 */
#pragma once
// The windows of the running program, for the main window to create.
#include "core/dialup/dialup_links.h"
#include "gui/shell/hub_windows.h"
#include "core/settings/settings_store.h"

#include <QString>

namespace nb {

class CProgramWindows final : public HubWindows {
public:
    // The skin files are read from `settings` when each window is made.
    CProgramWindows(const Settings& settings, DialupLinks links, std::string programDir);

    std::unique_ptr<CPage> CreatePage(int page, HWND mainWindow, QWidget* parent) override;
    std::unique_ptr<QWidget> CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) override;
    std::unique_ptr<QWidget> CreateHistoryList(int list, HWND mainWindow,
                                               const WindowAnchors& at) override;
    std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget* owner) override;
    std::unique_ptr<TrayLink> CreateTrayIcon(HWND mainWindow) override;
    std::unique_ptr<CConversationsLink> CreateConversations(HWND mainWindow, const WindowAnchors& at) override;
    void AddToContacts(const std::string& number, QWidget* owner) override;
    // `values` goes in as the sheet's starting point and is overwritten only when true is
    // returned.
    bool RunSettingsSheet(SheetValues& values, SoundOut& sound, const SheetTakeOver& takeOver,
                          QWidget* owner) override;
    void RunAbout(QWidget* owner) override;
    void OpenHelp(QWidget* owner) override;

private:
    // Converted at each call and not kept, so a changed file name counts from the next window on.
    QString mainSkin() const { return QString::fromStdString(settings_.main_skin_file); }
    QString subSkin() const { return QString::fromStdString(settings_.sub_skin_file); }

    // A reference, so the settings object must outlive this one.
    const Settings& settings_;
    DialupLinks links_;
    std::string programDir_;
};

} // namespace nb
