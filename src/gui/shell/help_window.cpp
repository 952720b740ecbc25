/*
 * Shows the help pages in a text browser with buttons for back, forward and contents. ShowHelp is
 * the way in: it keeps one window alive between calls, picks the English or the default index
 * file, and builds a CHelpWindow only when none is open. A new window is fitted to the screen
 * once; an open one is just brought forward. Where the chosen index cannot be read, a message box
 * appears and no window is made.
 */
#include "gui/shell/help_window.h"

#include "gui/skin/message_box.h"
#include "gui/skin/window_frame.h"
#include "gui/skin/translation.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace nb {
namespace {

QToolButton* MakeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Within the available area of the owner's screen, in its middle.
void FitOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame is not part of the widget's height, so room for it is taken off the height alone.
    // With 600 pixels available and an allowance of 30, a window 560 high keeps its height and
    // starts (600 - 560 - 30) / 2 = 5 pixels down.
    const int titleBar = ui::FrameAllowance(window);
    window.resize(std::min(window.width(), available.width()),
                  std::min(window.height(), available.height() - titleBar));
    window.move(available.x() + (available.width() - window.width()) / 2,
                available.y() + (available.height() - window.height() - titleBar) / 2);
}

} // namespace

CHelpWindow::CHelpWindow(const QString& indexPath, QWidget* parent)
    // A dialog: window managers keep it above the window it belongs to.
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(tr("LUMO NB-3150 帮助"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({QFileInfo(indexPath).absolutePath()});
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(indexPath).absoluteFilePath()));

    auto* back = MakeButton(tr("后退"), QStringLiteral("back"), this);
    auto* forward = MakeButton(tr("前进"), QStringLiteral("forward"), this);
    auto* home = MakeButton(tr("目录"), QStringLiteral("home"), this);
    // setSource ran before the signals below were connected, so the starting state has to be set
    // by hand.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(home);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(720, 560);
}

void CHelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
    else QWidget::keyPressEvent(event);
}

void ShowHelp(QWidget* owner)
{
    // The pointer turns null by itself when the window is deleted, on closing or together with its
    // owner, and the next call then builds a new one.
    static QPointer<CHelpWindow> window;
    if (!window) {
        // The English pages where the program speaks English and has them.
        const QString english = QDir::current().absoluteFilePath(QStringLiteral("help/en/index.html"));
        const QString index = ui::EnglishInstalled() && QFileInfo(english).isReadable()
                                  ? english
                                  : QDir::current().absoluteFilePath(QStringLiteral("help/index.html"));
        if (!QFileInfo(index).isReadable()) {
            ui::MessageBox(owner, CHelpWindow::tr("找不到帮助文件，请重新安装程序！"), QMessageBox::Warning);
            return;
        }
        window = new CHelpWindow(index, owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Done for a new window only, so one that is still open keeps the place and size the user
        // gave it.
        FitOnScreen(*window, owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace nb
