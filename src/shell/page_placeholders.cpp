/*
 * Builds simple captioned widgets that answer the interfaces the main window expects of its pages
 * and windows. A page takes messages through HandleMessage and keeps their ids in arrival order,
 * while a top-level window sends one message back to the main window when it is closed. Each
 * widget gets its size in its constructor.
 */
#include "shell/page_placeholders.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace nb {
namespace {

QLabel* captionLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CPlaceholderPage::CPlaceholderPage(const QString& caption, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
    resize(260, 180);
}

// Only the message id is kept, the parameters are dropped, and 0 is the answer to every message.
LRESULT CPlaceholderPage::HandleMessage(UINT msg, WPARAM, LPARAM) {
    received_.push_back(msg);
    return 0;
}

CPlaceholderDialupPage::CPlaceholderDialupPage(QWidget* parent)
    : CPlaceholderPage(QStringLiteral("拨号上网"), parent) {}

CPlaceholderWindow::CPlaceholderWindow(const QString& caption, HWND mainWindow, UINT closedMessage,
                                       WPARAM closedParam, const WindowAnchors& at)
    : QWidget(nullptr, Qt::Window),
      mainWindow_(mainWindow),
      closedMessage_(closedMessage),
      closedParam_(closedParam) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel(caption, this));
    resize(320, 240);
    move(at.b);
}

// The close is accepted first, then the notice is posted rather than sent, so the main window
// handles it after this event has returned.
void CPlaceholderWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    PostMessage(mainWindow_, closedMessage_, closedParam_);
}

CPlaceholderSpeedWindow::CPlaceholderSpeedWindow(QWidget* owner) : window_(owner, Qt::Tool) {
    window_.setWindowTitle(QStringLiteral("网速监控窗口"));
    window_.resize(240, 120);
}

} // namespace nb
