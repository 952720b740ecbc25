#pragma once
// Shows the dial's progress while it runs: one line of text, replaced by
// every UM_PROMPT_TEXT (a PromptText). It has no buttons and cannot be
// closed by the user; the dial-up page ends it.
#include "gui/shell/qt_dispatcher.h"

#include <QCoreApplication>
#include <QDialog>

class QLabel;

namespace nb {

class CDialPromptDlg final : public QDialog, public MessageTarget {
    Q_DECLARE_TR_FUNCTIONS(CDialPromptDlg)

public:
    explicit CDialPromptDlg(const QString& skinFile = {}, QWidget* parent = nullptr);

    HWND Handle() const { return registration_.handle(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;

    // Shown, modal to its window, until End; returns at once. Each run
    // starts with an empty text.
    void Open();
    void End();
    bool IsRunning() const { return running_; }
    QString Text() const;

    // The user has no way out of a dial in progress.
    void reject() override {}

private:
    QLabel* text_;
    bool running_ = false;
    QtWindowRegistration registration_{*this};
};

} // namespace nb
