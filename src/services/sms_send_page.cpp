/*
 * Lets the user write a message, hands it to the sender and follows the outcome through window
 * messages. Send checks and encodes the fields, starts the worker and sets busy_; the sender's
 * posts arrive in HandleMessage, and a final one clears busy_ through EndSend. edited_ separates a
 * draft from a message already handed over, and decides whether hiding the page empties it.
 * Requests from elsewhere go through Address, which protects a draft before it fills the page.
 */
#include "services/sms_send_page.h"

#include "services/history_rows.h"
#include "services/page_controls.h"
#include "services/signal_history.h"
#include "shell/messages.h"
#include "storage/message_pair.h"
#include "ui/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <algorithm>

namespace nb {
namespace {

constexpr WPARAM kSendKind = 1;

const char* const kBadNumber = QT_TRANSLATE_NOOP("CSmsSendPage", "无效的电话号码!");

} // namespace

CSmsSendPage::CSmsSendPage(HWND mainWindow, CModemPort& port, const QString& skinFile, QWidget* parent)
    : CServicePage("131", tr("发送短信"), mainWindow, skinFile, parent), sender_(port) {
    // The sender posts its progress to this page's handle, where HandleMessage picks it up.
    sender_.Init(Handle());

    number_ = MakeField("1000", tr("电话"), false, this);
    number_->setMaxLength(kMaxNumberChars);
    number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9*#+]*")), number_));
    number_->setMinimumHeight(30);
    number_->setStyleSheet(QStringLiteral("QLineEdit { font-size: 16px; }"));
    // Fires for changes made by code too, so code that fills or empties the field has to set
    // edited_ afterwards.
    connect(number_, &QLineEdit::textChanged, this, [this] { edited_ = true; });
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(new QLabel(tr("电话"), this));
    numberRow->addWidget(number_, 1);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1001"));
    text_->setAccessibleName(tr("短信内容"));
    text_->setTabChangesFocus(true);
    text_->setPlaceholderText(tr("短信内容（最多70个字）"));
    connect(text_, &QPlainTextEdit::textChanged, this, &CSmsSendPage::OnTextChanged);

    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("counter"));
    send_ = MakeButton(tr("发送"), "1002", ButtonRole::Go, this);
    send_->setMinimumWidth(84);
    connect(send_, &QPushButton::clicked, this, &CSmsSendPage::Send);
    // Stands for a store that the send outcome does by itself.
    auto* save = MakeButton(tr("保存"), "1003", ButtonRole::Plain, this);
    save->setEnabled(false);
    save->hide();

    auto* footer = new QHBoxLayout;
    footer->addWidget(statusLine(), 1);
    footer->addWidget(counter_);
    footer->addWidget(send_);

    setFocusProxy(number_);
    body()->addLayout(numberRow);
    body()->addWidget(text_, 1);
    body()->addLayout(footer);
    // Draws the counter for the empty page. The call also marks the page as edited, so the flag is
    // reset after it.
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

// Send clears edited_, so a message handed to the sender is emptied here unless the user has
// changed it since; a draft stays.
void CSmsSendPage::OnHidden() {
    SetStatus({});
    if (!edited_) ClearFields();
}

void CSmsSendPage::ClearFields() {
    number_->clear();
    text_->clear();
    // Must come last: both clear calls can report a change and set the flag.
    edited_ = false;
}

void CSmsSendPage::TakeNumber(const QString& number) {
    if (number.size() > kMaxNumberChars) {
        // Cutting it would send the message to somebody else.
        number_->clear();
        SetStatus(tr(kBadNumber));
        return;
    }
    // setText bypasses the validator, so Send checks the characters again.
    number_->setText(number);
}

// Decides what happens to the draft first, then fills the page. A draft with a recipient is put
// aside under that number, one without is replaced after a question, and a request without text
// can bring back a kept draft.
void CSmsSendPage::Address(const QString& number, const std::optional<QString>& text) {
    const QString draftNumber = number_->text();
    const QString draftText = text_->toPlainText();
    const bool draft = edited_ && !draftText.isEmpty();
    // Without a text of its own the request only names who the text on
    // the page goes to, when it was written for nobody or for that person.
    const bool stays = draft && !text && (draftNumber.isEmpty() || draftNumber == number);
    QString news;
    // An absent text differs from any draft, so a bare request for another number also gets here.
    // A request that carries the very text on the page loses nothing and skips this.
    if (draft && !stays && text != draftText) {
        if (draftNumber.isEmpty()) {
            // Declining leaves number, text and flags untouched.
            if (!ui::AskYesNo(this, tr("页面上有一条还没有发送的短信，要用新的内容替换它吗？"))) return;
        } else {
            // One draft is kept for each number; a newer one replaces the older.
            keptDrafts_[draftNumber] = draftText;
            news = tr("写给 %1 的短信已保存为草稿").arg(draftNumber);
        }
    }
    QString next = text.value_or(stays ? draftText : QString());
    if (!text && !stays) {
        if (const auto kept = keptDrafts_.find(number); kept != keptDrafts_.end()) {
            next = kept->second;
            // The draft moves back to the page, so it leaves the map; next already holds the copy.
            keptDrafts_.erase(kept);
            news = tr("已恢复写给 %1 的草稿").arg(number);
        }
    }
    TakeNumber(number);
    filling_ = true;  // a stored text is taken whole; the send rule judges its length
    text_->setPlainText(next);
    filling_ = false;
    // Filling does not mark the text as edited, so the flag is set here; otherwise hiding the page
    // would discard the request.
    edited_ = true;
    // TakeNumber clears a number that is too long and reports it; the comparison keeps the news
    // from covering that report.
    if (!news.isEmpty() && number_->text() == number) SetStatus(news);
}

void CSmsSendPage::OnTextChanged() {
    QString text = text_->toPlainText();
    if (!filling_ && text.size() > kMaxTextChars) {
        // Typing or pasting past the limit: what came in last is dropped.
        QTextCursor cursor = text_->textCursor();
        const int end = cursor.position();
        // The excess is taken from just before the cursor, where input ends: 143 characters with
        // the cursor at 50 lose positions 47 to 50.
        const int start = std::max(0, end - static_cast<int>(text.size() - kMaxTextChars));
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        text = text_->toPlainText();
        // If fewer characters than the excess stand before the cursor, the rest is cut from the
        // end.
        if (text.size() > kMaxTextChars) {
            text_->setPlainText(text.left(kMaxTextChars));
            text_->moveCursor(QTextCursor::End);
        }
        return;  // the edits above report the change again
    }
    if (!filling_) edited_ = true;
    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    const int units = static_cast<int>(text.size());
    counter_->setText(QStringLiteral("%1/%2").arg(units).arg(SmsSendBlock::kMaxUnits));
    counter_->setStyleSheet(units > SmsSendBlock::kMaxUnits ? QStringLiteral("color: #d64541; font-weight: bold;")
                                                            : QString());
}

// Starts a send if the fields pass every check. An empty field returns silently, while a text that
// is too long or a bad number shows a status; in each case busy_ stays false, which PressSend
// relies on.
void CSmsSendPage::Send() {
    if (busy_) return;
    const QString number = number_->text();
    const QString text = text_->toPlainText();
    if (number.isEmpty() || text.isEmpty()) return;
    if (text.size() > SmsSendBlock::kMaxUnits) {
        SetStatus(tr("输入的短信长度超过最大限制"));
        return;
    }
    SmsSendBlock block;
    if (!IsNumberText(number, kMaxNumberChars, true) ||
        EncodeSmsBlock(number.toStdString(), text.toStdString(), block) != kSmsEncoded) {
        SetStatus(tr(kBadNumber));
        return;
    }
    // Copies for StoreSent, since the fields may be changed or emptied before the card confirms.
    sentNumber_ = number.toStdString();
    sentText_ = text.toStdString();
    sender_.SetBlock(block);
    sender_.Start();
    busy_ = true;
    sent_ = false;
    edited_ = false;
}

bool CSmsSendPage::PressSend() {
    if (busy_) return false;  // that send is not this one
    Send();
    // Send sets busy_ once the sender has been started, so false here means the fields were
    // refused.
    return busy_;
}

bool CSmsSendPage::LastSendSucceeded() const { return !busy_ && sent_; }

LRESULT CSmsSendPage::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case UM_SMS_SEND_RESULT:
        OnSendResult(wParam);
        break;
    case UM_TIMED_OUT:
        // The same message is used by other commands, for example the reader with kind 2, so the
        // kind is checked first.
        if (wParam == kSendKind)
            EndSend(WeightedSignal() > kGoodSignal ? tr("短信发送因超时关闭！请重发！")
                                                   : tr("短信发送可能因信号差失败！"));
        break;
    case UM_WAIT_FAILED:
        if (wParam == kSendKind) EndSend(tr("短信发送因错误关闭！请重发！"));
        break;
    case UM_SMS_TO:
        Address(RequestText(wParam), std::nullopt);
        break;
    case UM_SMS_COMPOSE:
        if (const auto* pair = reinterpret_cast<const MessagePair*>(lParam)) {
            // An empty pair takes back what the command line put on the page.
            if (pair->number.empty() && pair->text.empty()) ClearFields();
            else Address(QString::fromStdString(pair->number), QString::fromStdString(pair->text));
        }
        break;
    default:
        break;
    }
    return 0;
}

// Takes the sender's codes: 100 and 1 are stages on the way, while 2, 3 and 4 end the send.
void CSmsSendPage::OnSendResult(WPARAM result) {
    switch (result) {
    case 100:
        SetStatus({});
        ReportActivity(kSendKind, 10);
        break;
    case 1:
        SetStatus(tr("正在发送短信！"));
        break;
    case 2:
        EndSend(tr("短信发送成功！"));
        // Set after EndSend, and together with the cleared busy_ it makes LastSendSucceeded true.
        sent_ = true;
        StoreSent();
        break;
    case 3:
        EndSend(WeightedSignal() > kGoodSignal ? tr("短信发送失败！")
                                               : tr("短信发送可能因信号差失败！"));
        break;
    case 4:
        EndSend(tr("本设备不支持短信业务！"));
        break;
    default:
        break;
    }
}

void CSmsSendPage::EndSend(const QString& status) {
    SetStatus(status);
    ReportActivity(kSendKind, 11);
    busy_ = false;
}

void CSmsSendPage::StoreSent() {
    ContactRecord row = MessageRow(sentNumber_, sentText_, LocalTimeText(kSmsTimeFormat, std::time(nullptr)));
    // MessageRow leaves the name empty, so it is looked up here from the number the message went
    // to.
    row.FirstName = NameForNumber(sentNumber_);
    std::string key;
    SmsSendTable.AddRecord(row, key);
}

} // namespace nb
