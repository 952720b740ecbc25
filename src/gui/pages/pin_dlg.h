#pragma once
// The dialog that unlocks a locked RUIM with its PIN. The card's two
// commands sit behind PinCard so the dialog can be run against a fake; they
// run on a worker, one at a time, and the dialog waits for none of them.
#include <QCoreApplication>
#include <QDialog>
#include "core/platform/later_steps.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nb {

// Called on a worker thread, never two calls at once.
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
    // The card is shared with the worker that asks it, which may outlive the dialog.
    CPinDlg(std::shared_ptr<PinCard> card, const QString& skinFile = {}, QWidget* parent = nullptr);

    // The pause after an accepted PIN; tests shorten it.
    void SetAcceptPause(std::chrono::milliseconds pause) { acceptPause_ = pause; }

    QString messageLine() const;
    // A card command or the pause after an accepted PIN is under way.
    bool busy() const { return busy_; }
    // Not while the card is being asked: its answer decides.
    void reject() override;
    // Shown, modal to the application, once it knows the attempts left.
    void OpenWhenReady();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TakeKeyboard();
    void PlaceOnDesktop();
    void OnOk();
    void OnVerified(bool accepted);
    // Asks the card and then shows how many attempts are left; `then` after that.
    void QueryAttempts(std::function<void()> then = {});
    void ShowAttempts();
    void SetBusy(bool busy);
    // A card command on the worker, `then(result)` back here.
    void OnCard(std::function<int(PinCard&)> command, std::function<void(int)> then);

    std::shared_ptr<PinCard> card_;
    LaterSteps steps_;
    Worker command_;
    bool busy_ = false;
    bool openWhenReady_ = false;
    bool okPending_ = false;
    int remaining_ = -100;
    std::chrono::milliseconds acceptPause_{3000};
    QLineEdit* pinEdit_ = nullptr;
    QLabel* messageLine_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace nb
