#include "dialup/speed_wnd.h"

#include "shell/messages.h"
#include "ui/window_drag.h"

#include <QMouseEvent>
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
    update();
}

LRESULT CSpeedWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM) {
    if (msg != UM_SPEED_SHOW || wParam == 0) return 0;
    graph_.AddSample(*reinterpret_cast<const SpeedInfo*>(wParam));
    repaint();
    return 1;
}

void CSpeedWnd::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, graph_.Draw());
}

void CSpeedWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    systemMove_ = false;
    pressPos_ = event->position().toPoint();
}

void CSpeedWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || systemMove_ || !(event->buttons() & Qt::LeftButton)) return;
    // The window system moves it where it can; elsewhere it follows the pointer.
    systemMove_ = ui::StartWindowDrag(this, pressPos_, event->position().toPoint());
    if (!systemMove_) move(event->globalPosition().toPoint() - pressPos_);
}

void CSpeedWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace nb
