#pragma once
// The start-up splash: a borderless, topmost 500 x 300 window with one line
// of progress text, driven by UM_SPLASH_STEP while the UI thread is busy.
// It steps aside while a dialog of the program is open.
#include "core/platform/later_steps.h"
#include "gui/shell/qt_dispatcher.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace nb {

// Text shown for a step index; empty for 8, 9 and anything out of range.
QString SplashStepText(int index);

// The splash's picture, drawn at build time, for a screen of `pixelRatio`:
// the one prepared for that ratio if it is ready, else read now.
QImage SplashBackground(qreal pixelRatio);
// Has a worker read the picture for `pixelRatio` while the start goes on.
void PrepareSplashBackground(qreal pixelRatio);

class CSplashDlg final : public QWidget, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CSplashDlg)

public:
    CSplashDlg();
    ~CSplashDlg() override;

    HWND handle() const { return registration_.handle(); }
    QString text() const { return text_; }

    // The client rectangle of the last splash created; the PIN dialog places
    // itself by its height. 500 x 300 before any splash exists.
    static QRect LastClientRect();

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool AnotherDialogOpen(const QWidget* closing);
    void ShowStep(int index);
    void OnLineDrawn(const QString& text, const QImage& line);

    QImage background_;
    QString text_ = QStringLiteral("1234");
    // Each text once the worker has drawn it; until then it is not shown.
    QHash<QString, QImage> lines_;
    LaterSteps drawing_{QtDispatcher::Instance()};
    bool steppedAside_ = false;
    QtWindowRegistration registration_{*this};
};

} // namespace nb
