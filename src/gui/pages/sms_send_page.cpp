/*
 * Lets the user write a text to one or more recipients and sends it part by part. Send checks the
 * input and plans queue_, StartCurrent hands the current part to sender_, and the result comes
 * back through HandleEvent to EndSend, which starts the next part or closes the run. busy_ spans
 * the whole run, not a single part. Apart from sending, edited_ marks a message still being
 * written: Address uses it to decide whether the text on the page must be kept, and OnHidden to
 * decide whether the fields may be emptied.
 */
#include "gui/pages/sms_send_page.h"

#include "core/store/history_rows.h"
#include "core/store/store_worker.h"
#include "gui/pages/number_completer.h"
#include "gui/pages/page_controls.h"
#include "core/card/signal_history.h"
#include "core/card/sms_parts.h"
#include "core/messages.h"
#include "core/store/message_pair.h"
#include "gui/skin/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>

namespace nb {
namespace {

constexpr ActivityKind kSendKind = ActivityKind::MessageSend;

// Only marked for translation here; the lookup happens where tr(kBadNumber) is called.
const char* const kBadNumber = QT_TRANSLATE_NOOP("CSmsSendPage", "无效的电话号码!");

} // namespace

CSmsSendPage::CSmsSendPage(HWND mainWindow, CModemPort& port, const QString& skinFile, QWidget* parent)
    : CServicePage("131", tr("发送短信"), mainWindow, skinFile, parent), sender_(port) {
    sender_.Init(Handle());

    number_ = MakeField("1000", tr("电话"), false, this);
    // Several numbers, or a name the phone book completes to its number.
    number_->setMaxLength(kMaxRecipientsChars);
    number_->setPlaceholderText(tr("号码或姓名，多个用“;”隔开"));
    number_->setMinimumHeight(30);
    number_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; }"));
    // This fires for setText and clear as well as for typing, so code that fills or empties the
    // field has to set edited_ afterwards.
    connect(number_, &QLineEdit::textChanged, this, [this] { edited_ = true; });
    new CNumberCompleter(number_, CNumberCompleter::Recipients::Several);  // the field owns it
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(tr("电话"), this));
    numberRow->addWidget(number_, 1);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1001"));
    text_->setAccessibleName(tr("短信内容"));
    text_->setTabChangesFocus(true);
    text_->setPlaceholderText(tr("短信内容（超过70个字时分成几条发送）"));
    connect(text_, &QPlainTextEdit::textChanged, this, &CSmsSendPage::OnTextChanged);

    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("counter"));
    send_ = MakeButton(tr("发送"), "1002", ButtonRole::Go, this);
    send_->setMinimumWidth(84);
    connect(send_, &QPushButton::clicked, this, &CSmsSendPage::Send);
    cancel_ = MakeButton(tr("取消"), "cancel", ButtonRole::Stop, this);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &CSmsSendPage::Cancel);
    // Stands for a store that the send outcome does by itself.
    auto* save = MakeButton(tr("保存"), "1003", ButtonRole::Plain, this);
    save->setEnabled(false);
    save->hide();

    auto* footer = new QHBoxLayout;
    footer->addWidget(statusLine(), 1);
    footer->addWidget(counter_);
    footer->addWidget(cancel_);
    footer->addWidget(send_);

    setFocusProxy(number_);
    body()->addLayout(numberRow);
    body()->addWidget(text_, 1);
    body()->addLayout(footer);
    // Called by hand so that the counter has a text before the first edit. It also sets edited_,
    // which is why the flag is cleared after it.
    OnTextChanged();
    edited_ = false;
}

QString CSmsSendPage::number() const { return number_->text(); }
QString CSmsSendPage::text() const { return text_->toPlainText(); }

void CSmsSendPage::Prepare() {
    // A stale flag must not block the page; a send that still runs must
    // not be started twice.
    if (sender_.done()) busy_ = false;
}

// Send clears edited_ once the queue is planned, so a message handed over is wiped here while one
// still being typed stays. Emptying the fields during a run is harmless to it, as StartCurrent
// takes number and text from queue_.
void CSmsSendPage::OnHidden() {
    SetStatus({});
    if (!edited_) ClearFields();
}

void CSmsSendPage::ClearFields() {
    number_->clear();
    text_->clear();
    edited_ = false;
}

void CSmsSendPage::TakeNumber(const QString& number) {
    if (number.size() > kMaxNumberChars) {
        // Cutting it would send the message to somebody else.
        number_->clear();
        SetStatus(tr(kBadNumber));
        return;
    }
    number_->setText(number);
}

// The text on the page either stays, is filed under its recipient, or is replaced after a
// question. For example, with "hi" written for A, a request for B without a text files "hi" under
// A and shows B's newest kept draft, or nothing. A later request for A without a text brings "hi"
// back.
void CSmsSendPage::Address(const QString& number, const std::optional<QString>& text) {
    const QString draftNumber = number_->text();
    const QString draftText = text_->toPlainText();
    const bool draft = edited_ && !draftText.isEmpty();
    // Without a text of its own the request only names who the text on
    // the page goes to, when it was written for nobody or for that person.
    const bool stays = draft && !text && (draftNumber.isEmpty() || draftNumber == number);
    QString news;
    // An empty optional differs from any string, so a request without a text gets in here too. A
    // request that brings the very text already on the page loses nothing and skips this.
    if (draft && !stays && text != draftText) {
        // Without a number there is no key to file the draft under, so the user decides; a "no"
        // leaves the page as it was. Only a request with its own text gets here, since otherwise
        // the draft would have stayed.
        if (draftNumber.isEmpty()) {
            if (!ui::AskYesNo(this, tr("页面上有一条还没有发送的短信，要用新的内容替换它吗？"))) return;
        } else {
            std::vector<QString>& kept = keptDrafts_[draftNumber];
            if (kept.empty() || kept.back() != draftText) kept.push_back(draftText);
            news = tr("写给 %1 的短信已保存为草稿").arg(draftNumber);
        }
    }
    QString next = text.value_or(stays ? draftText : QString());
    if (!text && !stays) {
        if (const auto kept = keptDrafts_.find(number); kept != keptDrafts_.end()) {
            // The newest first; any older one waits for the next time.
            next = kept->second.back();
            kept->second.pop_back();
            if (kept->second.empty()) keptDrafts_.erase(kept);
            news = tr("已恢复写给 %1 的草稿").arg(number);
        }
    }
    TakeNumber(number);
    filling_ = true;  // a stored text is taken whole; the send rule judges its length
    text_->setPlainText(next);
    filling_ = false;
    // Set whatever was filled in, because filling_ kept OnTextChanged from doing it. Without it
    // OnHidden would wipe the addressed message.
    edited_ = true;
    // When TakeNumber refused the number the field is empty and differs from it, so the error it
    // put on the status line is not overwritten.
    if (!news.isEmpty() && number_->text() == number) SetStatus(news);
}

void CSmsSendPage::OnTextChanged() {
    QString text = text_->toPlainText();
    if (!filling_ && text.size() > kMaxTextChars) {
        // Typing or pasting past the limit: what came in last is dropped.
        QTextCursor cursor = text_->textCursor();
        const int end = cursor.position();
        // The surplus is taken from just before the cursor, where new text ends. With 990
        // characters and 30 pasted at 100, the size is 1020 and the cursor at 130, so 110 to 130
        // is removed.
        const int start = std::max(0, end - static_cast<int>(text.size() - kMaxTextChars));
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        text = text_->toPlainText();
        // Fewer characters may stand before the cursor than have to go, for example when typing at
        // the start of an overlong text that Address put in. The rest is then cut from the end.
        if (text.size() > kMaxTextChars) {
            text_->setPlainText(text.left(kMaxTextChars));
            text_->moveCursor(QTextCursor::End);
        }
        return;  // the edits above report the change again
    }
    if (!filling_) edited_ = true;
    ShowCount(static_cast<int>(text.size()));
}

// Up to kMaxUnits the counter shows units used; beyond that it shows how many messages the text
// will make. Red appears only above kMaxTextChars, which a text filled in by Address can reach, as
// typed text is trimmed.
void CSmsSendPage::ShowCount(int units) {
    if (units <= SmsSendBlock::kMaxUnits) {
        counter_->setText(QStringLiteral("%1/%2").arg(units).arg(SmsSendBlock::kMaxUnits));
        counter_->setStyleSheet({});
        return;
    }
    const int parts = static_cast<int>(SplitSmsText(text_->toPlainText().toStdString()).size());
    counter_->setText(tr("%n 条短信", nullptr, parts));
    counter_->setStyleSheet(units > kMaxTextChars ? QStringLiteral("color: #d64541; font-weight: bold;") : QString());
}

// Returns without a word when a run is on or when recipients or text are missing; a text too long
// or a bad number is reported on the status line. In each of these cases queue_, sent_ and edited_
// keep their values.
void CSmsSendPage::Send() {
    if (busy_) return;
    const QString text = text_->toPlainText();
    const std::vector<std::string> recipients = SplitRecipients(number_->text().toStdString());
    if (recipients.empty() || text.isEmpty()) return;
    if (text.size() > kMaxTextChars) {
        SetStatus(tr("输入的短信长度超过最大限制"));
        return;
    }
    const std::vector<std::string> parts = SplitSmsText(text.toStdString());
    // Every block is checked before the first goes: nothing half-sent.
    for (const std::string& number : recipients) {
        if (!IsNumberText(QString::fromStdString(number), kMaxNumberChars, true) || parts.empty() ||
            !EncodeSms(number, parts.front())) {
            SetStatus(recipients.size() > 1 ? QStringLiteral("%1：%2").arg(QString::fromStdString(number), tr(kBadNumber))
                                            : tr(kBadNumber));
            return;
        }
    }
    queue_.Plan(recipients, parts);
    sent_ = false;
    edited_ = false;
    StartCurrent();
}

// Runs for the first part from Send and for later ones from EndSend, so queue_ must hold a current
// job.
void CSmsSendPage::StartCurrent() {
    const SmsJob& job = queue_.Current();
    // Every block was checked when the send was planned; an empty one is not sent.
    const Result<SmsSendBlock> block = EncodeSms(job.number, job.text);
    sender_.SetBlock(block ? block.value() : SmsSendBlock{});
    sender_.Start();
    busy_ = true;
    cancel_->setVisible(queue_.Count() > 1);
    // Cancel disables the button, so a new run has to enable it again.
    cancel_->setEnabled(true);
}

// Only the queue is told; sender_ goes on with its part. busy_ therefore stays set until that
// part's result reaches EndSend.
void CSmsSendPage::Cancel() {
    if (!busy_) return;
    queue_.Cancel();
    cancel_->setEnabled(false);
}

// Send returns nothing, but busy_ was false before the call, so finding it true means a run really
// started.
bool CSmsSendPage::PressSend() {
    if (busy_) return false;  // that send is not this one
    Send();
    return busy_;
}

// A press that Send turned away leaves sent_ from the run before, so the answer belongs to this
// press only if PressSend returned true.
bool CSmsSendPage::LastSendSucceeded() const { return !busy_ && sent_; }

// A single outcome is shown as its bare status, several as one "number：status" line each. An empty
// status is read as cancelled, so EndSend must be given a text for every part that ended.
QString CSmsSendPage::Summary() const {
    const std::vector<SmsOutcome>& outcomes = queue_.Outcomes();
    if (outcomes.size() == 1) return QString::fromStdString(outcomes.front().status);
    QStringList lines;
    for (const SmsOutcome& o : outcomes)
        lines << QStringLiteral("%1：%2").arg(QString::fromStdString(o.number),
                                             o.status.empty() ? tr("已取消，没有发送") : QString::fromStdString(o.status));
    return lines.join(QLatin1Char('\n'));
}

LRESULT CSmsSendPage::HandleMessage(UINT, WPARAM, LPARAM) { return 0; }

// The pointer form of any_cast gives null for another type, so a branch needs both the payload
// type and the message to match. A compose request with a number but no text passes nullopt, not
// an empty string, which lets Address keep or restore a draft. A timeout or failed wait ends the
// part as not sent.
LRESULT CSmsSendPage::HandleEvent(UINT msg, const std::any& event) {
    if (const auto* request = std::any_cast<NumberRequest>(&event); request && msg == UM_SMS_TO) {
        Address(QString::fromStdString(request->number), std::nullopt);
    } else if (const auto* pair = std::any_cast<MessagePair>(&event); pair && msg == UM_SMS_COMPOSE) {
        // An empty pair takes back what the command line put on the page.
        if (pair->number.empty() && pair->text.empty()) ClearFields();
        else if (pair->text.empty()) Address(QString::fromStdString(pair->number), std::nullopt);  // a reply
        else Address(QString::fromStdString(pair->number), QString::fromStdString(pair->text));
    } else if (const auto* result = std::any_cast<SmsSendEvent>(&event); result && msg == UM_SMS_SEND_RESULT) {
        OnSendResult(result->step);
    } else if (const auto* end = std::any_cast<TransactionEndEvent>(&event);
               end && end->which == Transaction::MessageSend) {
        if (msg == UM_TIMED_OUT)
            EndSend(WeightedSignal() > kGoodSignal ? tr("短信发送因超时关闭！请重发！")
                                                   : tr("短信发送可能因信号差失败！"));
        else if (msg == UM_WAIT_FAILED)
            EndSend(tr("短信发送因错误关闭！请重发！"));
    }
    return 0;
}

void CSmsSendPage::OnSendResult(SmsSendStep step) {
    switch (step) {
    case SmsSendStep::Started:
        // The card stays the page's from the first part to the last.
        if (queue_.First()) {
            SetStatus({});
            ReportActivity(kSendKind, ActivityPhase::Begins);
        }
        break;
    case SmsSendStep::Writing:
        if (queue_.Count() > 1)
            SetStatus(tr("正在发送短信！") + QStringLiteral(" (%1/%2) %3")
                                               .arg(queue_.Place())
                                               .arg(queue_.Count())
                                               .arg(QString::fromStdString(queue_.Current().number)));
        else
            SetStatus(tr("正在发送短信！"));
        break;
    case SmsSendStep::Sent:
        // Must come before EndSend, which moves the queue on; afterwards Current() would no longer
        // be the part just confirmed.
        StoreSent(queue_.Current());
        EndSend(tr("短信发送成功！"), true);
        break;
    case SmsSendStep::Failed:
        EndSend(WeightedSignal() > kGoodSignal ? tr("短信发送失败！")
                                               : tr("短信发送可能因信号差失败！"));
        break;
    case SmsSendStep::Unsupported:
        EndSend(tr("本设备不支持短信业务！"));
        break;
    }
}

// Records the result of the current part. While Finish reports more to do, the next part starts
// with busy_ still set, so no other Send can slip in between, and this part's status is not shown
// by itself. After the last part the summary is shown and the activity ends once for the whole
// run.
void CSmsSendPage::EndSend(const QString& status, bool sent) {
    if (queue_.Finish(sent, status.toStdString())) {
        StartCurrent();
        return;
    }
    sent_ = queue_.AllSent();
    busy_ = false;
    cancel_->hide();
    SetStatus(Summary());
    ReportActivity(kSendKind, ActivityPhase::Ends);
}

// Writes one row per confirmed part, so three parts to two numbers give six rows if all go
// through. The time is taken here, when the confirmation is handled, not when the worker gets to
// the row.
void CSmsSendPage::StoreSent(const SmsJob& job) {
    StoreWorker().Append(SmsSendTable, MessageRow(job.number, job.text, LocalTimeText(kSmsTimeFormat, std::time(nullptr))));
}

} // namespace nb
