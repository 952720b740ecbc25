#pragma once
// The incoming-call page (dialog 136, "接听电话"): follows a call the user
// has chosen to answer. UM_ANSWER from the main window hands over the
// caller's name and number; the page answers through its own CCallAnswerer,
// shows the progress and duration, and tells the main window when the call
// starts and ends (UM_ACTIVITY kind 4). Once the call is through, its pad
// and the keyboard's digits send DTMF tones.
#include "core/card/call_answerer.h"
#include "core/hub/caller_pair.h"
#include "gui/pages/call_duration.h"
#include "gui/pages/service_page.h"

#include <QCoreApplication>
#include <string>

class QLineEdit;
class QPushButton;

namespace nb {

class CIncomingCallPage final : public CServicePage {
    Q_DECLARE_TR_FUNCTIONS(CIncomingCallPage)

public:
    CIncomingCallPage(HWND mainWindow, CModemPort& port, const QString& skinFile = {},
                      QWidget* parent = nullptr);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    void Prepare() override;

    bool answering() const { return answering_; }
    QString number() const;
    QString name() const;
    QString duration() const;
    CCallAnswerer& answerer() { return answerer_; }
    CCallDuration& clock() { return *duration_; }
    bool connected() const { return connected_; }
    // A pad key: a tone while the call is through, else nothing.
    void PressKey(char key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetConnected(bool connected);
    void OnAnswer(const CallerPair& caller);
    void OnAnswerResult(CallStep step);
    void EndCall(const QString& status);

    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* durationField_;
    CCallDuration* duration_;
    CCallAnswerer answerer_;
    RowTicket record_ = kNoRow;  // the answered call's row, for its length
    bool answering_ = false;
    bool connected_ = false;
    QWidget* pad_;
    QPushButton* addContact_;
    std::string callerNumber_;
};

} // namespace nb
