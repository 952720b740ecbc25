#pragma once
// Stand-ins for the pages and windows whose real versions are not part of
// the program yet: each shows its caption, keeps what the main window asked
// of it, and otherwise does nothing.
#include "platform/qt_dispatcher.h"
#include "shell/hub_windows.h"
#include "shell/page.h"

#include <QFrame>
#include <QString>
#include <vector>

namespace nb {

class CPlaceholderPage : public QFrame, public CPage, public MessageTarget {
public:
    CPlaceholderPage(const QString& caption, QWidget* parent);

    QWidget* Widget() override { return this; }
    HWND Handle() const override { return registration_.handle(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Messages received, oldest first.
    const std::vector<UINT>& received() const { return received_; }

private:
    std::vector<UINT> received_;
    QtWindowRegistration registration_{*this};
};

class CPlaceholderDialupPage final : public CPlaceholderPage, public CDialupControl {
public:
    explicit CPlaceholderDialupPage(QWidget* parent);
    void SetConnected(bool connected) override { connected_ = connected; }
    bool Connected() const override { return connected_; }
    bool OnShow() override { return true; }

private:
    bool connected_ = false;
};

// A window opened on request (phone book, a history list); closing it tells
// the main window with `closedMessage` (wParam `closedParam`).
class CPlaceholderWindow final : public QWidget {
public:
    CPlaceholderWindow(const QString& caption, HWND mainWindow, UINT closedMessage,
                       WPARAM closedParam, const WindowAnchors& at);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HWND mainWindow_;
    UINT closedMessage_;
    WPARAM closedParam_;
};

class CPlaceholderSpeedWindow final : public CSpeedWindowLink {
public:
    explicit CPlaceholderSpeedWindow(QWidget* owner);
    QWidget* Widget() override { return &window_; }
    HWND Handle() const override { return kNoWindow; }
    void ClearGraph() override {}

private:
    QWidget window_;
};

} // namespace nb
