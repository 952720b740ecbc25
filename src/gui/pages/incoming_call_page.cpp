/*
 * Follows one answered call from the main window's request to its end. HandleEvent receives the
 * events: UM_ANSWER fills the fields and starts the answerer, whose steps return as
 * UM_ANSWER_RESULT and move the page on until EndCall closes the call. The answering_ flag spans
 * the whole attempt and guards against a second caller, a reset by Prepare and late end events.
 * The connected_ flag covers only the talking part and decides whether pad and keyboard send
 * tones.
 */
#include "gui/pages/incoming_call_page.h"

#include "core/card/call_dialer.h"
#include "gui/pages/dtmf_pad.h"
#include "core/store/history_rows.h"
#include "gui/pages/page_controls.h"
#include "core/hub/caller_pair.h"
#include "core/messages.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nb {
namespace {

constexpr ActivityKind kIncomingKind = ActivityKind::IncomingCall;
constexpr int kIncomingTickMs = 1000;

} // namespace

CIncomingCallPage::CIncomingCallPage(HWND mainWindow, CModemPort& port, const QString& skinFile,
                                     QWidget* parent)
    : CServicePage("136", tr("接听电话"), mainWindow, skinFile, parent), answerer_(port) {
    // Has to happen before the first OnAnswer, which calls Start without passing a handle.
    answerer_.Init(Handle());

    name_ = MakeField("1021", tr("用户"), true, this);
    number_ = MakeField("1000", tr("电话"), true, this);
    durationField_ = MakeField("1008", tr("时间"), true, this);
    name_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; font-weight: bold; }"));
    number_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; }"));
    durationField_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 17px; font-weight: bold; }"));
    durationField_->setAlignment(Qt::AlignCenter);
    durationField_->setFixedWidth(110);
    for (QLineEdit* field : {name_, number_, durationField_}) {
        field->setMinimumHeight(26);
        // Replaces the click focus MakeField gives read-only fields, since a focused field would
        // receive the keys before the page does.
        field->setFocusPolicy(Qt::NoFocus);  // the keyboard's digits are the call's
    }
    duration_ = new CCallDuration(durationField_);
    // Tones for the far end's menus, once the call is through.
    pad_ = new CDtmfPad([this](char key) { PressKey(key); }, this);
    pad_->setEnabled(false);
    // With fields and contact button refusing focus, the page itself must accept it, or
    // keyPressEvent would get no digits.
    setFocusPolicy(Qt::StrongFocus);

    // The progress has a line of its own under the duration: beside it an
    // English text ran over the duration in two squeezed lines.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(5);
    int row = 0;
    // The fields take rows 0 to 2, which leaves row at 3 for the status line. Name and number span
    // columns 1 and 2, so the contact button fits beside the name in column 3.
    for (QLineEdit* field : {name_, number_, durationField_}) {
        form->addWidget(new QLabel(field->accessibleName(), this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        if (field == durationField_)
            form->addWidget(field, row++, 1, Qt::AlignLeft);
        else
            form->addWidget(field, row++, 1, 1, 2);
    }
    form->addWidget(statusLine(), row, 0, 1, 4);
    form->setColumnStretch(2, 1);
    // A caller the phone book does not know can be kept there.
    addContact_ = MakeButton(tr("存入电话簿"), "addContact", ButtonRole::Plain, this);
    addContact_->setFocusPolicy(Qt::NoFocus);
    addContact_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);  // the name field gives way, not its text
    addContact_->hide();
    connect(addContact_, &QPushButton::clicked, this, [this] {
        // callerNumber_ is read at the click, so the request carries the number as it arrived and
        // not the form ShownCallerNumber made for display.
        PostEvent(this->mainWindow(), UM_ADD_CONTACT, NumberRequest{callerNumber_});
    });
    form->addWidget(addContact_, 0, 3);

    statusLine()->setAlignment(Qt::AlignCenter);
    statusLine()->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));

    body()->addLayout(form);
    body()->addWidget(pad_, 1);
}

void CIncomingCallPage::PressKey(char key) {
    if (connected_) answerer_.SendDtmf(DtmfCode(key));
}

void CIncomingCallPage::keyPressEvent(QKeyEvent* event) {
    // Both conditions are needed: a tone key pressed before the call is through goes on to the
    // base class instead of being swallowed here.
    if (const char key = CDtmfPad::KeyOf(*event); key && connected_) {
        PressKey(key);
        return;
    }
    CServicePage::keyPressEvent(event);
}

void CIncomingCallPage::SetConnected(bool connected) {
    connected_ = connected;
    pad_->setEnabled(connected);
}

QString CIncomingCallPage::number() const { return number_->text(); }
QString CIncomingCallPage::name() const { return name_->text(); }
QString CIncomingCallPage::duration() const { return durationField_->text(); }

void CIncomingCallPage::Prepare() {
    // A call still being followed keeps its page as it is.
    if (answering_) return;
    // Clears what the last call left behind, as EndCall keeps its name, number and duration
    // readable until the page is prepared again.
    SetStatus({});
    number_->clear();
    name_->clear();
    addContact_->hide();
    duration_->Clear();
    SetConnected(false);
}

LRESULT CIncomingCallPage::HandleMessage(UINT msg, WPARAM, LPARAM) {
    // Only asks the answerer to hang up. The page stays in the answering state until the end of
    // the call is reported and EndCall runs.
    if (msg == UM_HANGUP && answering_) answerer_.HangUp();
    return 0;
}

void CIncomingCallPage::OnAnswer(const CallerPair& caller) {
    // A second caller during a followed call is ignored; taking it would replace record_, and the
    // first call's length would go to the wrong row.
    if (answering_) return;
    name_->setText(QString::fromStdString(caller.name));
    number_->setText(QString::fromStdString(ShownCallerNumber(caller.number)));
    callerNumber_ = caller.number;
    // Offered only for a number without a name: a known caller is in the book already, and a
    // withheld number leaves nothing to store.
    addContact_->setVisible(caller.name.empty() && !caller.number.empty());
    record_ = caller.record;
    // Set before Start, because HandleEvent drops a timeout or failure that comes while this flag
    // is false.
    answering_ = true;
    answerer_.Start();
}

LRESULT CIncomingCallPage::HandleEvent(UINT msg, const std::any& event) {
    // The pointer form of any_cast gives null for another type, so a branch is taken only when
    // both payload and message id fit.
    if (const auto* caller = std::any_cast<CallerPair>(&event); caller && msg == UM_ANSWER) {
        OnAnswer(*caller);
    } else if (const auto* call = std::any_cast<CallEvent>(&event); call && msg == UM_ANSWER_RESULT) {
        OnAnswerResult(call->step);
    } else if (const auto* end = std::any_cast<TransactionEndEvent>(&event);
               end && end->which == Transaction::Answer && answering_) {
        if (msg == UM_TIMED_OUT) EndCall(tr("无法接通！"));
        else if (msg == UM_WAIT_FAILED) EndCall(tr("通话因为内部错误而中止!"));
    }
    return 0;
}

void CIncomingCallPage::OnAnswerResult(CallStep step) {
    switch (step) {
    case CallStep::Started:
        // Paired with the Ends report in EndCall.
        ReportActivity(kIncomingKind, ActivityPhase::Begins);
        break;
    case CallStep::Connected:
        SetStatus(tr("通话！"));
        SetConnected(true);
        duration_->Start(kIncomingTickMs);
        durationField_->setText(QStringLiteral("00:00:00"));
        break;
    case CallStep::Ended:
        EndCall(tr("通话结束！"));
        break;
    case CallStep::DtmfAcknowledged:
        break;
    }
}

// The single way out for a normal end, a timeout and an internal failure. The clock is stopped
// before it is read, so the field and the stored length come from the same finished count.
void CIncomingCallPage::EndCall(const QString& status) {
    ReportActivity(kIncomingKind, ActivityPhase::Ends);
    SetStatus(status);
    answering_ = false;
    SetConnected(false);
    duration_->Stop();
    // A call that never connected has no duration to show.
    duration_->Refresh();
    // Elapsed may hold no value, and then the call's row gets no length. The ticket is dropped
    // afterwards, so nothing later can write to that row through it.
    if (const auto seconds = duration_->Elapsed())
        StoreWorker().RecordLength(PhoneReceptYesTable, record_, *seconds);
    record_ = kNoRow;
}

} // namespace nb
