/*
 * Shows the speed graph in a frameless window and feeds it from UM_SPEED_SHOW events. Each event
 * stores the sample in latest_ for the tooltip and adds it to graph_ for the picture, then
 * repaints. sampled_ tells whether latest_ holds anything to report. Dragging runs through the
 * three mouse handlers, which share dragging_, systemMove_ and pressPos_.
 */
#include "gui/pages/speed_wnd.h"

#include "core/messages.h"
#include "gui/skin/window_drag.h"

#include "core/dialup/traffic_tick.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>

namespace nb {

CSpeedWnd::CSpeedWnd(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("163"));
    setWindowTitle(tr("网速监控窗口"));
    setAccessibleName(windowTitle());
    setFixedSize(CSpeedGraph::kSize, CSpeedGraph::kSize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::SizeAllCursor);
}

void CSpeedWnd::ClearGraph() {
    graph_.ClearGraph();
    // latest_ keeps its old figures, but TipText ignores them until the next sample sets the flag
    // again.
    sampled_ = false;
    update();
}

QString CSpeedWnd::TipText() const {
    const QString scale = tr("满格 %1 KB/s").arg(CSpeedGraph::kFullSpeed);
    if (!sampled_) return tr("尚无数据") + QLatin1Char('\n') + scale;
    return tr("接收 %1 KB/s，发送 %2 KB/s").arg(latest_.receiveSpeed).arg(latest_.sendSpeed) + QLatin1Char('\n') +
           tr("本次已接收 %1 KB，已发送 %2 KB").arg(latest_.bytesReceived / 1000).arg(latest_.bytesSent / 1000) +
           QLatin1Char('\n') + tr("连接时间 %1").arg(QString::fromStdString(ConnectedTimeText(latest_.connectedTime))) +
           QLatin1Char('\n') + scale;
}

bool CSpeedWnd::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TipText(), this);
    return true;
}

LRESULT CSpeedWnd::HandleMessage(UINT, WPARAM, LPARAM) { return 0; }

LRESULT CSpeedWnd::HandleEvent(UINT msg, const std::any& event) {
    // The pointer form of any_cast yields null for any other content type instead of throwing, so
    // a mismatched event returns 0, as an unknown message does.
    const auto* speed = std::any_cast<SpeedInfo>(&event);
    if (msg != UM_SPEED_SHOW || !speed) return 0;
    // The sample must be stored before the repaint and the tip, because both read it.
    latest_ = *speed;
    sampled_ = true;
    graph_.AddSample(latest_);
    repaint();
    // A tip being read follows the figures.
    if (QToolTip::isVisible() && underMouse()) QToolTip::showText(QCursor::pos(), TipText(), this);
    return 1;
}

void CSpeedWnd::paintEvent(QPaintEvent*) {
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the picture has to cover the
    // whole window; both take their size from kSize.
    QPainter(this).drawImage(0, 0, graph_.Draw());
}

void CSpeedWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    systemMove_ = false;
    pressPos_ = event->position().toPoint();
}

void CSpeedWnd::mouseMoveEvent(QMouseEvent* event) {
    // Once the system has taken over the move, further events are ignored until the next press
    // resets systemMove_. The button check also covers a release that never arrived here.
    if (!dragging_ || systemMove_ || !(event->buttons() & Qt::LeftButton)) return;
    // The window system moves it where it can; elsewhere it follows the pointer.
    systemMove_ = ui::StartWindowDrag(this, pressPos_, event->position().toPoint());
    // Keeps the pressed point under the pointer: pressed at (30, 40) with the pointer now at (500,
    // 300), the window goes to (470, 260).
    if (!systemMove_) move(event->globalPosition().toPoint() - pressPos_);
}

void CSpeedWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace nb
