#pragma once
// The start-up splash: a borderless, topmost 500 x 300 window with one line
// of progress text, driven by UM_SPLASH_STEP while the UI thread is busy.
#include "platform/qt_dispatcher.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace nb {

// Text shown for a step index; empty for 8, 9 and anything out of range.
QString SplashStepText(int index);

class CSplashDlg final : public QWidget, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CSplashDlg)

public:
    CSplashDlg();

    HWND handle() const { return registration_.handle(); }
    QString text() const { return text_; }

    // The client rectangle of the last splash created; the PIN dialog places
    // itself by its height. 500 x 300 before any splash exists.
    static QRect LastClientRect();

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowStep(int index);

    QImage background_;
    QString text_ = QStringLiteral("1234");
    QtWindowRegistration registration_{*this};
};

} // namespace nb
