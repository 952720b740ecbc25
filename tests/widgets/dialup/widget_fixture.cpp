/*
 * Helpers for tests that run on the window thread. Message boxes go to a recorder through a hook,
 * and waits keep running the event loop in short slices, so timers and queued calls still arrive.
 * A modal dialog is answered from a timer, since the code that opened it is stuck until the dialog
 * closes.
 */
#include "widget_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <thread>

namespace nb::test {

BoxRecorder::BoxRecorder() {
    // The hook holds `this`, so the recorder must stay where it was built. `answer` is read at
    // each box and may change between two boxes.
    ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon icon) {
        boxes.push_back({text, icon});
        return answer;
    });
}

BoxRecorder::~BoxRecorder() { ui::SetMessageBoxHook(nullptr); }

QStringList BoxRecorder::Texts() const {
    QStringList t;
    for (const auto& b : boxes) t << b.text;
    return t;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Tested after `done`, so a condition already true succeeds even with a limit of zero.
        if (clock.elapsed() > limit.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void PumpFor(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void AnswerNextModal(const std::function<void(QWidget*)>& answer) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before `answer` runs: if that spins the event loop, another tick would answer
        // the same dialog twice.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

void SaveShot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(NB_SCREENSHOT_DIR));
    const QImage image = widget.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QStringLiteral(NB_SCREENSHOT_DIR "/%1.png").arg(name)));
}

QString ShippedDataDir() { return QStringLiteral(NB_SOURCE_DATA_DIR); }

QString ShippedSkinFolder(const QString& name) { return ShippedDataDir() + QStringLiteral("/skin/") + name; }

QString ShippedSkinFile(const QString& name, const char* file) {
    return ShippedSkinFolder(name) + QLatin1Char('/') + QString::fromLatin1(file);
}

} // namespace nb::test
