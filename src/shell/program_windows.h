#pragma once
// The windows of the running program, for the main window to create.
#include "shell/hub_windows.h"
#include "shell/settings_store.h"

namespace nb {

class CProgramWindows final : public HubWindows {
public:
    // The skin files are read from `settings` when each window is made.
    explicit CProgramWindows(const Settings& settings) : settings_(settings) {}

    std::unique_ptr<CPage> CreatePage(int page, HWND mainWindow, QWidget* parent) override;
    std::unique_ptr<QWidget> CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) override;
    std::unique_ptr<QWidget> CreateHistoryList(int list, HWND mainWindow,
                                               const WindowAnchors& at) override;
    std::unique_ptr<CSpeedWindowLink> CreateSpeedWindow(QWidget* owner) override;
    std::unique_ptr<TrayLink> CreateTrayIcon(HWND mainWindow) override;
    bool RunSettingsSheet(SheetValues& values, QWidget* owner) override;
    void RunAbout(QWidget* owner) override;
    void OpenHelp() override;

private:
    const Settings& settings_;
};

} // namespace nb
