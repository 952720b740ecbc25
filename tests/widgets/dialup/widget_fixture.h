#pragma once
// What the dial-up window tests share: message boxes answered and recorded,
// a pump of the window thread, screenshots into the build folder, and the
// shipped skins.
#include "gui/skin/message_box.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

class QWidget;

namespace nb::test {

class BoxRecorder {
public:
    struct Box {
        QString text;
        QMessageBox::Icon icon;
    };
    BoxRecorder();
    ~BoxRecorder();
    std::vector<Box> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;  // Yes or No for a question
    QStringList Texts() const;
};

// Runs the window thread's events until `done` or `limit` passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
void PumpFor(std::chrono::milliseconds span);

// Runs `answer` on the next modal dialog once it is up (a modal exec blocks
// the caller).
void AnswerNextModal(const std::function<void(QWidget* dialog)>& answer);

void SaveShot(QWidget& widget, const QString& name);

QString ShippedSkinFolder(const QString& name);
QString ShippedSkinFile(const QString& name, const char* file);
// The folder with the shipped skin/ and sound/ folders.
QString ShippedDataDir();

} // namespace nb::test
