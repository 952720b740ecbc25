#include "gui/pages/sms_read_page.h"

#include "gui/pages/page_controls.h"
#include "core/card/signal_history.h"
#include "core/messages.h"
#include "gui/skin/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>

namespace nb {
namespace {

constexpr ActivityKind kReadKind = ActivityKind::MessageRead;

} // namespace

CSmsReadPage::CSmsReadPage(HWND mainWindow, CModemPort& port, const QString& skinFile, QWidget* parent)
    : CServicePage("132", tr("读取短信"), mainWindow, skinFile, parent), reader_(port) {
    reader_.Init(Handle());

    number_ = MakeField("1000", tr("手机"), true, this);
    name_ = MakeField("1027", tr("姓名"), true, this);
    time_ = MakeField("1008", tr("时间"), true, this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("1001"));
    text_->setAccessibleName(tr("短信内容"));
    text_->setReadOnly(true);
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { font-size: 14px; }"));

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(6);
    fields->addWidget(new QLabel(tr("手机"), this), 0, 0);
    fields->addWidget(number_, 0, 1);
    fields->addWidget(new QLabel(tr("姓名"), this), 0, 2);
    fields->addWidget(name_, 0, 3);
    fields->addWidget(new QLabel(tr("时间"), this), 1, 0);
    fields->addWidget(time_, 1, 1, 1, 3);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 2);

    auto* reply = MakeButton(tr("回复"), "1012", ButtonRole::Plain, this);
    auto* next = MakeButton(tr("下一条"), "1010", ButtonRole::Go, this);
    connect(reply, &QPushButton::clicked, this, &CSmsReadPage::Reply);
    connect(next, &QPushButton::clicked, this, &CSmsReadPage::Next);
    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(reply);
    footer->addWidget(next);

    setFocusProxy(next);
    body()->addLayout(fields);
    body()->addWidget(text_, 1);
    // A failure names the file and the system's reason: the whole width
    // keeps it on the page, where beside the buttons it ran off the bottom.
    body()->addWidget(statusLine());
    body()->addLayout(footer);
}

QString CSmsReadPage::number() const { return number_->text(); }
QString CSmsReadPage::name() const { return name_->text(); }
QString CSmsReadPage::time() const { return time_->text(); }
QString CSmsReadPage::text() const { return text_->toPlainText(); }

void CSmsReadPage::Prepare() {
    number_->clear();
    name_->clear();  // an opened page shows no one's name beside empty fields
    time_->clear();
    text_->clear();
    SetStatus({});
    remaining_ = 1;
    busy_ = false;
}

void CSmsReadPage::Next() {
    // The spool is not written by a read while the worker flushes it.
    if (busy_ || storing_ > 0 || remaining_ < 1) return;
    // The name stays until the next message brings its own.
    number_->clear();
    text_->clear();
    time_->clear();
    SetStatus({});
    reader_.SetCountOnly(0);
    reader_.SetSpoolFile(store_.SpoolFile());
    reader_.Start();
    busy_ = true;
}

void CSmsReadPage::Reply() {
    if (busy_) return;
    const QString number = number_->text();
    if (number.isEmpty()) return;
    PostEvent(mainWindow(), UM_SMS_TO, NumberRequest{number.toStdString()});
}

LRESULT CSmsReadPage::HandleMessage(UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case UM_NEW_SMS:
        remaining_ = 1;
        SetStatus(tr("新收到短消息"));
        break;
    case UM_SMS_READ_SHOW:
        Next();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CSmsReadPage::HandleEvent(UINT msg, const std::any& event) {
    if (const auto* read = std::any_cast<SmsReadEvent>(&event); read && msg == UM_SMS_READ) {
        OnRead(*read);
    } else if (const auto* end = std::any_cast<TransactionEndEvent>(&event);
               end && end->which == Transaction::MessageRead) {
        if (msg == UM_TIMED_OUT)
            SetStatus(WeightedSignal() > kGoodSignal ? tr("短信接收因超时关闭！") : tr("短信接收可能因信号差失败！"));
        else if (msg == UM_WAIT_FAILED)
            SetStatus(tr("短信接收因错误关闭！"));
        else
            return 0;
        Stored([store = store_, fresh = Fresh(reader_.recordBytes())] { return store.StoreKept(fresh); },
               [this](const ReceivedFlush& stored) {
                   EndRead();
                   TellStored(stored);
               });
    }
    return 0;
}

void CSmsReadPage::OnRead(const SmsReadEvent& read) {
    switch (read.step) {
    case SmsReadStep::Started:
        SetStatus({});
        ReportActivity(kReadKind, ActivityPhase::Begins);
        break;
    case SmsReadStep::Count: OnCount(read.count); break;
    case SmsReadStep::Record: OnRecord(read.record, read.bytes); break;
    case SmsReadStep::NoRoom: OnNoRoom(read.error); break;
    case SmsReadStep::Refused: OnRefused(read.bytes, read.refusal); break;
    }
}

void CSmsReadPage::OnCount(int count) {
    // The count includes the message about to be fetched.
    const int left = count - 1;
    if (count <= 0)
        SetStatus(tr("RUIM卡上无短信！"));
    else if (count == 1)
        SetStatus(tr("这是RUIM卡上的最后一条短信"));  // the one being fetched
    else
        SetStatus(tr("RUIM卡上有 %n 条短信", nullptr, left));
    // With one message the read goes on to fetch it: the card stays busy
    // until it has come, so nothing else starts talking to the card.
    if (count <= 0) EndRead();
    remaining_ = left;
    PostMessage(mainWindow(), UM_SMS_COUNT, static_cast<WPARAM>(left), 0);
}

FreshRecord CSmsReadPage::Fresh(const std::string& bytes) const { return {reader_.slot(), bytes}; }

template <class Store, class Then>
void CSmsReadPage::Stored(Store store, Then then) {
    ++storing_;
    StoreWorker().Run([back = back_, store = std::move(store), then = std::move(then), this] {
        back->Post([result = store(), then, this] {
            --storing_;
            then(result);
        });
    });
}

void CSmsReadPage::OnRecord(const SmsRecord& record, const std::string& bytes) {
    // Read in the background for a desktop notice, it is not shown yet.
    Stored([store = store_, record, fresh = Fresh(bytes), shown = isVisible()] {
        return store.Receive(record, fresh, shown);
    }, [this](const ReadMessage& read) { ShowRecord(read); });
}

void CSmsReadPage::ShowRecord(const ReadMessage& read) {
    ShowSender(read);
    if (!read.text) return OnUndecodable(tr("不支持的短信编码方式！"), QMessageBox::Warning, read.stored);
    name_->setText(QString::fromStdString(read.name));
    text_->setPlainText(QString::fromStdString(*read.text));
    TellStored(read.stored);
    // Told of once it is stored.
    SendEvent(mainWindow(), UM_SMS_ARRIVED, MessagePair{read.number, *read.text});
    EndRead();
}

void CSmsReadPage::OnRefused(const std::string& bytes, const std::string& refusal) {
    // The sender and the time as far as they can be read.
    Stored([store = store_, fresh = Fresh(bytes)] { return store.Refuse(fresh); },
           [refusal, this](const ReadMessage& kept) {
               ShowSender(kept);
               OnUndecodable(QCoreApplication::translate("SmsRecordParser", refusal.c_str()), QMessageBox::Critical,
                             kept.stored);
           });
}

void CSmsReadPage::ShowSender(const ReadMessage& read) {
    number_->setText(QString::fromStdString(read.number));
    time_->setText(QString::fromStdString(read.time));
}

void CSmsReadPage::OnUndecodable(const QString& why, QMessageBox::Icon icon, const ReceivedFlush& stored) {
    // Shown beside the previous text and name; the record went to the quarantine.
    EndRead();
    ui::MessageBox(this, why, icon);
    TellStored(stored);
}

void CSmsReadPage::OnNoRoom(int error) {
    // The message is still on the card, and still counted.
    remaining_ += 1;
    PostMessage(mainWindow(), UM_SMS_COUNT, static_cast<WPARAM>(remaining_), 0);
    const QString why = tr("短信未读取，仍保存在RUIM卡上：暂存文件无法写入（%1）")
                            .arg(QString::fromLocal8Bit(std::strerror(error)));
    SetStatus(why);
    EndRead();
    if (toldNoRoom_) return;
    toldNoRoom_ = true;
    ui::MessageBox(this, why, QMessageBox::Warning);
}

void CSmsReadPage::TellStored(const ReceivedFlush& result) {
    toldNoRoom_ = false;
    if (result.lost) {
        // Still on the screen to copy down.
        ui::MessageBox(this, tr("短信无法保存：数据库和暂存文件都无法写入。"));
        return;
    }
    if (result.waiting == 0) {
        toldKept_ = false;
        return;
    }
    if (toldKept_) return;
    toldKept_ = true;
    ui::MessageBox(this, tr("短信暂时无法存入数据库，已保存在暂存文件中，下次存储成功时将自动补存。"),
                   QMessageBox::Warning);
}

void CSmsReadPage::EndRead() {
    busy_ = false;
    ReportActivity(kReadKind, ActivityPhase::Ends);
}

} // namespace nb
