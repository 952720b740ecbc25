/*
 * Takes one outgoing call from a typed number to its end. Dial hands the number to the dialer, and
 * the call's steps come back as events that HandleEvent passes to OnCallResult. Two flags hold the
 * state: calling_ is set from Dial until EndCall, connected_ from the Connected step until
 * EndCall. Between them they decide whether a pressed key edits the number, goes out as DTMF or is
 * dropped. Both a normal end and a failed wait finish in EndCall, which resets the flags and
 * completes the call's history row.
 */
#include "gui/pages/call_page.h"

#include "gui/pages/dtmf_pad.h"
#include "core/store/history_rows.h"
#include "core/store/store_worker.h"
#include "gui/pages/number_completer.h"
#include "gui/pages/page_controls.h"
#include "core/messages.h"
#include "gui/skin/message_box.h"

#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>

namespace nb {
namespace {

constexpr ActivityKind kCallKind = ActivityKind::OutgoingCall;
constexpr int kCallTickMs = 800;

} // namespace

CCallPage::CCallPage(HWND mainWindow, CModemPort& port, const QString& skinFile, QWidget* parent)
    : CServicePage("135", tr("拨打电话"), mainWindow, skinFile, parent), dialer_(port) {
    dialer_.Init(Handle());

    number_ = MakeField("1000", tr("电话"), false, this);
    number_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 20px; font-weight: bold; }"));
    number_->setMinimumHeight(36);
    connect(number_, &QLineEdit::returnPressed, this, &CCallPage::Dial);
    new CNumberCompleter(number_, CNumberCompleter::Recipients::One);  // the field owns it
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(tr("电话"), this));
    numberRow->addWidget(number_, 1);

    // The keyboard's digits go where the pad's go once a call is under way.
    number_->installEventFilter(this);
    auto* pad = new CDtmfPad([this](char key) { PressKey(key); }, this);

    auto* actions = new QVBoxLayout;
    actions->setSpacing(6);
    // The buttons refuse focus, so clicking one leaves the caret in the number field and typed
    // keys keep passing through eventFilter.
    const auto addAction = [&](const QString& text, const char* id, ButtonRole role, void (CCallPage::*slot)()) {
        auto* button = MakeButton(text, id, role, this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(34);
        connect(button, &QPushButton::clicked, this, slot);
        actions->addWidget(button);
    };
    addAction(tr("拨打"), "1016", ButtonRole::Go, &CCallPage::Dial);
    addAction(tr("挂断"), "1031", ButtonRole::Stop, &CCallPage::HangUp);
    addAction(tr("回退"), "1033", ButtonRole::Plain, &CCallPage::Backspace);
    addAction(tr("清空"), "1034", ButtonRole::Plain, &CCallPage::ClearNumber);

    auto* keys = new QHBoxLayout;
    keys->setSpacing(10);
    keys->addWidget(pad, 3);
    keys->addLayout(actions, 1);

    durationField_ = MakeField("1088", tr("时间"), true, this);
    durationField_->setFixedWidth(86);
    durationField_->setAlignment(Qt::AlignCenter);
    duration_ = new CCallDuration(durationField_);
    auto* footer = new QHBoxLayout;
    footer->addWidget(statusLine(), 1);
    footer->addWidget(new QLabel(tr("时间："), this));
    footer->addWidget(durationField_);

    // Opening the page puts the caret in the number, so the keyboard dials too.
    setFocusProxy(number_);
    body()->addLayout(numberRow);
    body()->addLayout(keys, 1);
    body()->addLayout(footer);
}

QString CCallPage::number() const { return number_->text(); }
QString CCallPage::duration() const { return durationField_->text(); }

void CCallPage::Prepare() {
    // The main window opens the page only while the card is idle; a call
    // still being set up must keep its state so it can be hung up.
    if (calling_) return;
    number_->clear();
    SetStatus({});
    connected_ = false;
    duration_->Clear();
}

// Serves both the pad and the keyboard during a call. Idle, the key goes in at the caret: "13"
// with the caret at its end and '5' pressed gives "135". Connected, it is sent as DTMF and the
// field is untouched. Between Dial and Connected neither branch applies and the key is dropped.
void CCallPage::PressKey(char key) {
    // While the call is set up the number being dialled stays as it is.
    if (connected_) dialer_.SendDtmf(DtmfCode(key));
    else if (!calling_) number_->insert(QString(QLatin1Char(key)));
}

// The filter sees a key before the number field does, and returning true keeps it from the field.
// It acts only during a call; otherwise the field handles its own typing. Keys that are not on the
// pad go on to the field even then, and an Enter that reaches Dial is ignored there because
// calling_ is set.
bool CCallPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == number_ && calling_ && event->type() == QEvent::KeyPress) {
        if (const char key = CDtmfPad::KeyOf(*static_cast<QKeyEvent*>(event))) {
            PressKey(key);
            return true;
        }
    }
    return CServicePage::eventFilter(watched, event);
}

// Flag and read-only state must change together. Read-only stops the user's typing but not calls
// made from code, which is why PressKey, Backspace and ClearNumber check calling_ themselves.
void CCallPage::SetCalling(bool calling) {
    calling_ = calling;
    number_->setReadOnly(calling);
}

void CCallPage::Backspace() {
    if (!calling_) number_->backspace();
}

void CCallPage::ClearNumber() {
    if (!calling_) number_->clear();
}

void CCallPage::Dial() {
    if (calling_) return;
    const QString number = number_->text();
    if (number.isEmpty()) return;
    // Digits, '*' and '#' only, as many as the dial line holds.
    if (!IsNumberText(number, CCallDialer::kMaxNumber, false) || !dialer_.UseNumber(number.toStdString())) {
        ui::MessageBox(this, tr("无效的电话号码!"), QMessageBox::Information);
        return;
    }
    // The Started step writes the history row from this copy, so it has to be set before Start.
    dialled_ = number.toStdString();
    // Set ahead of Start, so that a step reported early already finds the page in a call.
    SetCalling(true);
    dialer_.Start();
}

// Only asks the dialer to hang up. The page stays in its calling state until the Ended step
// arrives and EndCall runs.
void CCallPage::HangUp() {
    if (calling_) dialer_.HangUp();
}

LRESULT CCallPage::HandleMessage(UINT msg, WPARAM, LPARAM) {
    if (msg == UM_HANGUP) HangUp();
    return 0;
}

// A branch runs only when the payload type and the message number both fit; the pointer form of
// any_cast gives null for another type instead of throwing. The two requests that bring a number
// fill the field but do not dial it.
LRESULT CCallPage::HandleEvent(UINT msg, const std::any& event) {
    if (const auto* request = std::any_cast<CallRequest>(&event); request && msg == UM_CALL_TO) {
        number_->setText(QString::fromStdString(request->number));
        SetStatus(tr("拨打电话"));
    } else if (const auto* number = std::any_cast<NumberRequest>(&event); number && msg == UM_HISTORY_CALL) {
        number_->setText(QString::fromStdString(number->number));
    } else if (const auto* call = std::any_cast<CallEvent>(&event); call && msg == UM_CALL_RESULT) {
        OnCallResult(call->step);
    } else if (const auto* end = std::any_cast<TransactionEndEvent>(&event);
               end && msg == UM_WAIT_FAILED && end->which == Transaction::Dial && calling_) {
        // The dialer has given up on the line; without this the call would
        // seem to go on and the main window would stay busy for good.
        EndCall(tr("通话因为内部错误而中止!"));
    }
    return 0;
}

void CCallPage::OnCallResult(CallStep step) {
    switch (step) {
    case CallStep::Started: {
        SetStatus(tr("开始呼叫"));
        ReportActivity(kCallKind, ActivityPhase::Begins);
        // The row is added when the call starts, so an unanswered call is recorded too. The ticket
        // is kept for EndCall, which adds the length.
        record_ = StoreWorker().Append(PhoneCallTable, CallRow(dialled_, std::time(nullptr)));
        break;
    }
    case CallStep::Connected:
        // From here on PressKey sends DTMF.
        connected_ = true;
        durationField_->clear();
        duration_->Start(kCallTickMs);
        SetStatus(tr("呼叫已接通！"));
        break;
    case CallStep::Ended:
        EndCall(tr("呼叫已挂断！"));
        break;
    case CallStep::DtmfAcknowledged:
        break;
    }
}

void CCallPage::EndCall(const QString& status) {
    connected_ = false;
    SetCalling(false);
    SetStatus(status);
    ReportActivity(kCallKind, ActivityPhase::Ends);
    duration_->Stop();
    // The clock is stopped before it is read. When Elapsed holds no value, no length is written to
    // the row.
    if (const auto seconds = duration_->Elapsed()) StoreWorker().RecordLength(PhoneCallTable, record_, *seconds);
    // Forget the ticket, so that the next call cannot put its length on this row.
    record_ = kNoRow;
}

} // namespace nb
