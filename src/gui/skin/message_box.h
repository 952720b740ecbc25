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

// A question whose "是" destroys something: "否" is the default, and only an
// explicit "是" answers true.
bool AskYesNo(QWidget* parent, const QString& text);

// Asks before every record of a list goes: names the list and how many.
// False, without asking, when there is nothing to delete.
bool ConfirmDeleteAll(QWidget* parent, const QString& what, int count);

// Raises a window that is about to be shown (or run modally) above the
// others and gives it the keyboard, as a window that waits for an answer
// must be.
void BringToFrontWhenShown(QWidget& window);

// Tests: instead of showing, record the text and return the hook's answer
// (questions come with the Question icon and take Yes as their "是").
using MessageBoxHook =
    std::function<QMessageBox::StandardButton(const QString& text, QMessageBox::Icon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Routes core alerts (any thread) to message boxes on the UI thread.
void InstallAlertHandler();

} // namespace nb::ui
