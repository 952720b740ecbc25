/*
 * Makes the windows, pages and tray icon that the main window asks for, each handed over as a
 * unique_ptr to an interface or widget. Thin adapters in the unnamed namespace fit the history
 * chooser and the tray icon to those interfaces, and the caption helpers turn numbers into titles.
 * Windows report back by posting to the main window's handle, which is why most factories take it.
 * The about box and help are run directly instead of being returned.
 */
#include "shell/program_windows.h"

#include "shell/about_dlg.h"
#include "shell/activity_state.h"
#include "shell/help_window.h"
#include "shell/history_chooser_page.h"
#include "shell/messages.h"
#include "shell/page_placeholders.h"
#include "shell/tray_icon.h"
#include "ui/art.h"

#include <QString>

namespace nb {
namespace {

// The history chooser talks to the main window only by posting to it.
class CChooserPage final : public CPage {
public:
    // The parent widget, not this adapter, deletes the page, so `parent` must not be null and
    // page_ may be used only while the parent lives.
    CChooserPage(HWND mainWindow, const QString& skinFile, QWidget* parent)
        : page_(new CHistoryChooserPage(skinFile, parent)) {
        page_->SetMainWindow(mainWindow);
    }
    QWidget* Widget() override { return page_; }
    HWND Handle() const override { return kNoWindow; }

private:
    CHistoryChooserPage* page_;  // owned by its parent widget
};

// Owns the icon and passes each call straight on. The main window's handle is fixed at
// construction, as the icon posts its mouse messages there.
class CDesktopTray final : public TrayLink {
public:
    explicit CDesktopTray(HWND mainWindow) : tray_(mainWindow, ui::AppIcon()) {}
    bool Add() override { return tray_.Add(); }
    void Remove() override { tray_.Remove(); }
    bool IsAdded() const override { return tray_.IsAdded(); }

private:
    CTrayIcon tray_;
};

// Lists 1 to 5 have their own titles; any other number, 0 and negatives included, gets the last
// one.
QString historyCaption(int list) {
    switch (list) {
    case 1: return QStringLiteral("发送短信");
    case 2: return QStringLiteral("接收短信");
    case 3: return QStringLiteral("拨打电话");
    case 4: return QStringLiteral("已接电话");
    case 5: return QStringLiteral("未接电话");
    default: return QStringLiteral("上网记录");
    }
}

QString pageCaption(int page) {
    switch (page) {
    case kPageSmsSend: return QStringLiteral("发送短信");
    case kPageSmsRead: return QStringLiteral("读取短信");
    case kPageCall: return QStringLiteral("拨打电话");
    default: return QStringLiteral("接听电话");
    }
}

} // namespace

// The chooser and dial-up pages are picked out first, because they need types of their own: the
// dial-up page must also offer CDialupControl. Every other number becomes a plain captioned page,
// and one unknown to pageCaption still gets a page, with the default caption.
std::unique_ptr<CPage> CProgramWindows::CreatePage(int page, HWND mainWindow, QWidget* parent) {
    if (page == kPageHistoryChooser)
        return std::make_unique<CChooserPage>(mainWindow, QString::fromStdString(settings_.main_skin_file),
                                              parent);
    if (page == kPageDialup) return std::make_unique<CPlaceholderDialupPage>(parent);
    return std::make_unique<CPlaceholderPage>(pageCaption(page), parent);
}

std::unique_ptr<QWidget> CProgramWindows::CreatePhoneBook(HWND mainWindow, const WindowAnchors& at) {
    return std::make_unique<CPlaceholderWindow>(QStringLiteral("通信地址簿"), mainWindow,
                                                UM_BOOK_CLOSED, 0, at);
}

// The list number travels as wParam of UM_HISTORY_CLOSED, so the main window can tell which list
// was closed: closing list 3 posts wParam 3.
std::unique_ptr<QWidget> CProgramWindows::CreateHistoryList(int list, HWND mainWindow,
                                                            const WindowAnchors& at) {
    return std::make_unique<CPlaceholderWindow>(historyCaption(list), mainWindow,
                                                UM_HISTORY_CLOSED, static_cast<WPARAM>(list), at);
}

std::unique_ptr<CSpeedWindowLink> CProgramWindows::CreateSpeedWindow(QWidget* owner) {
    return std::make_unique<CPlaceholderSpeedWindow>(owner);
}

std::unique_ptr<TrayLink> CProgramWindows::CreateTrayIcon(HWND mainWindow) {
    return std::make_unique<CDesktopTray>(mainWindow);
}

bool CProgramWindows::RunSettingsSheet(SheetValues&, QWidget*) { return false; }

// exec() runs its own event loop and returns when the dialog closes, so the dialog can live on the
// stack.
void CProgramWindows::RunAbout(QWidget* owner) {
    CAboutDlg about(QString::fromStdString(settings_.sub_skin_file), owner);
    about.exec();
}

void CProgramWindows::OpenHelp() { ShowHelp(); }

} // namespace nb
