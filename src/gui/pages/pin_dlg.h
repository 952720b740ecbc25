#pragma once
// The dialog that unlocks a locked RUIM with its PIN. The card's two
// commands sit behind PinCard so the dialog can be run against a fake.
#include <QCoreApplication>
#include <QDialog>
#include <chrono>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nb {

class PinCard {
public:
    virtual ~PinCard() = default;
    // 1 accepted, -1 no reply, -3 refused.
    virtual int VerifyPin(const std::string& pin) = 0;
    // Attempts left (0 or more), or -1 / -2 / -3 when unknown.
    virtual int QueryPinAttempts() = 0;
};

class CPinDlg final : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(CPinDlg)

public:
    // `skinFile`: the secondary skin file; empty keeps the plain look.
    CPinDlg(PinCard& card, const QString& skinFile = {}, QWidget* parent = nullptr);

    // The pause after an accepted PIN; tests shorten it.
    void SetAcceptPause(std::chrono::milliseconds pause) { acceptPause_ = pause; }

    QString messageLine() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TakeKeyboard();
    void PlaceOnDesktop();
    void OnOk();
    void QueryAttempts();

    PinCard& card_;
    int remaining_ = -100;
    std::chrono::milliseconds acceptPause_{3000};
    QLineEdit* pinEdit_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace nb
