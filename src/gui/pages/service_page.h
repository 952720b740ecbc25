#pragma once
// What the call and message pages share: the page inside the skin's page
// frame, its window handle, the main window it reports to, a caption and a
// status line, and the main skin's page style.
#include "gui/shell/qt_dispatcher.h"
#include "core/message_events.h"
#include "core/hub/page.h"

#include <QCoreApplication>
#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace nb {

class CServicePage : public QFrame, public CPage, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CServicePage)

public:
    // Where no skin gives a page frame.
    static constexpr int kPlainWidth = 340;
    static constexpr int kPlainHeight = 280;

    QWidget* Widget() override { return this; }
    HWND Handle() const override { return registration_.handle(); }

    QString status() const;

protected:
    // `dialogId` names the page for tests and accessibility. The page takes
    // the size of the frame "back3_s" when `parent` is the skin; `skinFile`
    // is the main skin file (empty: the plain look).
    CServicePage(const char* dialogId, const QString& caption, HWND mainWindow, const QString& skinFile,
                 QWidget* parent);

    HWND mainWindow() const { return mainWindow_; }
    // UM_ACTIVITY to the main window.
    void ReportActivity(ActivityKind kind, ActivityPhase phase) const;
    void SetStatus(const QString& text);
    QLabel* statusLine() const { return status_; }
    // The caption sits at the top; pages add their controls below it.
    QVBoxLayout* body() const { return body_; }

private:
    HWND mainWindow_;
    QLabel* status_;
    QVBoxLayout* body_;
    QtWindowRegistration registration_{*this};
};

// Above this weighted signal a failed transfer is not put down to the signal.
inline constexpr int kGoodSignal = 21;

} // namespace nb
