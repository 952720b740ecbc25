#pragma once
// Every message box of the program goes through here: the caption is always
// the program's, and tests can answer boxes in advance and read what was shown.
#include <QMessageBox>
#include <QString>
#include <functional>

namespace nb::ui {

inline const QString kCaption = QStringLiteral("LUMO NB-3150");

QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text,
                                       QMessageBox::Icon icon = QMessageBox::Critical,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Tests: instead of showing, record the text and return the hook's answer.
using MessageBoxHook =
    std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::Icon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Routes core alerts (any thread) to message boxes on the UI thread.
void InstallAlertHandler();

} // namespace nb::ui
