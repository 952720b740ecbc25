#pragma once
// The dial pad page (dialog 135, "拨打电话"): twelve keys, the number, and
// "拨打", "挂断", "回退", "清空". It dials through its own CCallDialer,
// shows the call's progress and duration, records each dialled call in
// phone_call and tells the main window when a call starts and ends
// (UM_ACTIVITY kind 3). While the call is set up the keys and the keyboard
// leave the number alone; once connected both send DTMF instead of typing.
#include "core/card/call_dialer.h"
#include "core/store/store_worker.h"
#include "gui/pages/call_duration.h"
#include "gui/pages/service_page.h"

#include <QCoreApplication>
#include <string>

class QLineEdit;

namespace nb {

class CCallPage final : public CServicePage {
    Q_DECLARE_TR_FUNCTIONS(CCallPage)

public:
    CCallPage(HWND mainWindow, CModemPort& port, const QString& skinFile = {}, QWidget* parent = nullptr);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    void Prepare() override;

    // What the controls do.
    void PressKey(char key);
    void Backspace();
    void ClearNumber();
    void Dial();
    void HangUp();

    bool calling() const { return calling_; }
    bool connected() const { return connected_; }
    QString number() const;
    QString duration() const;
    CCallDialer& dialer() { return dialer_; }
    CCallDuration& clock() { return *duration_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCalling(bool calling);
    void OnCallResult(CallStep step);
    void EndCall(const QString& status);

    QLineEdit* number_;
    QLineEdit* durationField_;
    CCallDuration* duration_;
    CCallDialer dialer_;
    std::string dialled_;
    RowTicket record_ = kNoRow;  // the dialled call's row, for its length
    bool calling_ = false;
    bool connected_ = false;
};

} // namespace nb
