#pragma once
// The small always-on-top window that graphs the connection's speeds while
// it is up. The user drags it anywhere by its picture.
#include "gui/pages/speed_graph.h"
#include "gui/shell/qt_dispatcher.h"
#include "gui/shell/hub_windows.h"

#include <QCoreApplication>
#include <QWidget>

namespace nb {

class CSpeedWnd final : public QWidget, public CSpeedWindowLink, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CSpeedWnd)

public:
    explicit CSpeedWnd(QWidget* owner = nullptr);

    QWidget* Widget() override { return this; }
    HWND Handle() const override { return registration_.handle(); }
    void ClearGraph() override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // UM_SPEED_SHOW: the latest SpeedInfo.
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    const CSpeedGraph& graph() const { return graph_; }
    // On hover: the rates and the session's totals of the latest sample.
    QString TipText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CSpeedGraph graph_;
    SpeedInfo latest_;
    bool sampled_ = false;
    bool dragging_ = false;
    bool systemMove_ = false;
    QPoint pressPos_;      // in the window, where the drag began
    QtWindowRegistration registration_{*this};
};

} // namespace nb
