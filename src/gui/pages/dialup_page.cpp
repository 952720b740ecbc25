/*
 * Connects a DialupSession to the fields, buttons and labels of a page. Clicks and a one-second
 * timer go to the session, which answers through the DialupView methods: they set texts, enable
 * buttons, open the prompt or ask a question. The constructor builds the controls first and then
 * the session, handing it callbacks that read the settings and the fields at the time they are
 * called. The session keeps a pointer to the page, so it has to be destroyed while the controls
 * still exist.
 */
#include "gui/pages/dialup_page.h"

#include "gui/pages/line_limited_label.h"
#include "gui/pages/low_signal_dlg.h"
#include "core/dialup/signal_check.h"
#include "core/dialup/usage_messages.h"
#include "core/card/signal_history.h"
#include "core/messages.h"
#include "gui/skin/message_box.h"
#include "gui/skin/skin_view.h"
#include "gui/skin/window_skin.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nb {
namespace {

constexpr const char* kDialNumber = "#777";
constexpr int kNumberChars = 14;
constexpr int kAccountChars = 255;

// The page takes the size of the skin's back3_s area when its parent is a SkinView that has one. A
// null parent, another kind of parent or an empty area gives the plain 340 by 280.
QSize pageArea(QWidget* parent) {
    if (auto* skin = qobject_cast<ui::SkinView*>(parent)) {
        const QRect frame = skin->ObjectRect(QStringLiteral("back3_s"));
        if (!frame.isEmpty()) return frame.size();
    }
    return {CDialupPage::kPlainWidth, CDialupPage::kPlainHeight};
}

QLineEdit* field(const char* id, const QString& name, int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setAccessibleName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel* figure(const char* id, const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setAccessibleName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("font-family: monospace; font-weight: bold;"));
    return label;
}

QPushButton* button(const QString& text, const char* id, const char* colours, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(id));
    b->setAutoDefault(false);
    b->setMinimumSize(76, 28);
    b->setStyleSheet(QString::fromLatin1(colours));
    return b;
}

// Colours that read on the light and the dark skin alike.
constexpr const char* kDialColours =
    "QPushButton { background: #2f9e5a; border: 1px solid #23824a; color: #ffffff; font-weight: bold; }"
    "QPushButton:hover { background: #37b066; }"
    "QPushButton:pressed { background: #23824a; }"
    "QPushButton:disabled { background: #a7cdb5; border-color: #a7cdb5; color: #eef5f0; }";
constexpr const char* kHangUpColours =
    "QPushButton { background: #d64541; border: 1px solid #b23632; color: #ffffff; font-weight: bold; }"
    "QPushButton:hover { background: #e0524e; }"
    "QPushButton:pressed { background: #b23632; }"
    "QPushButton:disabled { background: #e4b1af; border-color: #e4b1af; color: #f8eeee; }";

} // namespace

CDialupPage::CDialupPage(DialupPageSetup setup, QWidget* parent)
    : QFrame(parent), setup_(std::move(setup)), prompt_(setup_.subSkinFile, this) {
    setObjectName(QStringLiteral("137"));
    setAccessibleName(tr("连接rerar"));
    setFixedSize(pageArea(parent));
    BuildControls();
    tick_.setInterval(1000);
    // session_ does not exist yet. The lambda looks it up at each tick, and the timer runs only
    // after the session has called StartTickTimer.
    connect(&tick_, &QTimer::timeout, this, [this] { session_->OnTick(); });

    DialupSessionSetup s;
    s.dispatcher = &QtDispatcher::Instance();
    s.owner = setup_.mainWindow;
    s.view = this;
    s.ras = setup_.links.ras;
    s.port = setup_.links.port;
    // portPath is a callback that may be unset; the session then starts with an empty path.
    s.portPath = setup_.links.portPath ? setup_.links.portPath() : std::string();
    s.entry = EntrySettings();
    s.storedPassword = setup_.links.password;
    // The pointer to the settings is captured, not their values, so a changed threshold counts at
    // the next check. The settings must outlive the session.
    s.signalGoodEnough = [settings = setup_.settings] {
        return SignalGoodEnough(TheSignalHistory().recent10, settings->MinSignalVar, settings->CheckSignalVar);
    };
    // A simulated link reads its own directory tree in place of the configured one.
    s.sysfsRoot = Simulated() ? setup_.links.simulatedLinkRoot : setup_.sysfsRoot;
    s.recordSink = setup_.recordSink;
    s.plan = [settings = setup_.settings] { return settings->usage; };
    s.usageFolder = setup_.usageFolder;
    s.redialFields = [this] { return TypedFields(); };
    // SendMessage waits for the main window's answer, and anything other than 1 means no.
    s.mayDial = [main = setup_.mainWindow] { return SendMessage(main, UM_MAY_REDIAL) == 1; };
    s.timings = setup_.timings;
    session_ = std::make_unique<DialupSession>(std::move(s));
}

// The order matters. The timer goes first because its handler uses session_. The session goes
// next, while the labels and the view methods it may call are still there. The cursor comes last,
// when waitCursor_ can no longer change, and is restored only if this page set it.
CDialupPage::~CDialupPage() {
    tick_.stop();
    session_.reset();
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void CDialupPage::BuildControls() {
    auto* caption = new QLabel(tr("拨号上网"), this);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));

    number_ = field("number", tr("号码"), kNumberChars, this);
    number_->setText(QString::fromLatin1(kDialNumber));
    user_ = field("user", tr("用户"), kAccountChars, this);
    // Filled in once. Dialling reads the field, so a name edited here is used without changing the
    // settings.
    user_->setText(QString::fromStdString(setup_.settings->UserName));
    // The stored password is fetched only when dialling and never shown;
    // one typed here is used for this dial instead.
    password_ = field("password", tr("口令"), kAccountChars, this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(tr("使用已保存的口令"));

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(5);
    form->addRow(tr("号码"), number_);
    form->addRow(tr("用户"), user_);
    form->addRow(tr("口令"), password_);

    dial_ = button(tr("拨号"), "dial", kDialColours, this);
    hangUp_ = button(tr("断开"), "hangup", kHangUpColours, this);
    connect(dial_, &QPushButton::clicked, this, &CDialupPage::Dial);
    connect(hangUp_, &QPushButton::clicked, this, &CDialupPage::HangUp);
    // The buttons beside the caption leave the status room for its lines.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(dial_);
    top->addWidget(hangUp_);

    // Two lines at most: a longer status is cut and shown whole in its tooltip.
    status_ = new CLineLimitedLabel(2, this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(tr("状态"));
    status_->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: bold;"));
    // Applies the style sheet's font now instead of when the label is first shown.
    status_->ensurePolished();
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The countdown and its stop button share one parent, so ShowReconnect can show or hide both
    // with a single call.
    reconnectRow_ = new QWidget(this);
    reconnect_ = new QLabel(reconnectRow_);
    reconnect_->setObjectName(QStringLiteral("reconnect"));
    reconnect_->setAccessibleName(tr("自动重新拨号"));
    auto* stop = new QPushButton(tr("停止"), reconnectRow_);
    stop->setObjectName(QStringLiteral("stopReconnect"));
    stop->setAutoDefault(false);
    // BuildControls runs before the session is made, so the session must be looked up at the click
    // and not bound here.
    connect(stop, &QPushButton::clicked, this, [this] { session_->StopReconnect(); });
    auto* reconnectLine = new QHBoxLayout(reconnectRow_);
    reconnectLine->setContentsMargins(0, 0, 0, 0);
    reconnectLine->addWidget(reconnect_, 1);
    reconnectLine->addWidget(stop);
    reconnectRow_->hide();

    auto* figures = new QGroupBox(tr("连接信息"), this);
    time_ = figure("time", tr("连接时间"), figures);
    sent_ = figure("sent", tr("发送"), figures);
    sendRate_ = figure("sendRate", tr("发送速率"), figures);
    received_ = figure("received", tr("接收"), figures);
    receiveRate_ = figure("receiveRate", tr("接收速率"), figures);
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(10, 2, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(tr("连接时间"), figures), 0, 0);
    grid->addWidget(time_, 0, 1);
    grid->addWidget(new QLabel(tr("发送"), figures), 1, 0);
    grid->addWidget(sent_, 1, 1);
    grid->addWidget(sendRate_, 1, 2);
    grid->addWidget(new QLabel(tr("接收"), figures), 2, 0);
    grid->addWidget(received_, 2, 1);
    grid->addWidget(receiveRate_, 2, 2);
    allowance_ = new QLabel(figures);
    allowance_->setObjectName(QStringLiteral("allowance"));
    allowance_->setAccessibleName(tr("本计费周期剩余"));
    allowance_->hide();
    // Row 3 spans all three columns. The label stays hidden until ShowAllowance receives a text.
    grid->addWidget(allowance_, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(5);
    layout->addLayout(top);
    layout->addLayout(form);
    if (Simulated()) {
        // Nobody should take the demonstration's figures for a connection.
        auto* simulated = new QLabel(tr("模拟连接：不经过 pppd，流量是演示数据"), this);
        simulated->setObjectName(QStringLiteral("simulated"));
        simulated->setStyleSheet(QStringLiteral("color: #d9822b; font-weight: bold;"));
        layout->addWidget(simulated);
    }
    layout->addWidget(status_);
    layout->addWidget(reconnectRow_);
    layout->addWidget(figures);
    layout->addStretch(1);
    if (!setup_.pageSkinFile.isEmpty()) ui::ApplyWindowSkin(this, setup_.pageSkinFile);
}

// A snapshot taken while the page is being constructed. Of these values, OnShow later renews just
// the port path and the device name.
CardEntrySettings CDialupPage::EntrySettings() const {
    const Settings& s = *setup_.settings;
    CardEntrySettings e;
    e.entryName = s.EntryName;
    e.userName = s.UserName;
    e.deviceType = s.DeviceType;
    e.deviceName = s.DeviceName;
    e.devicePath = setup_.links.portPath ? setup_.links.portPath() : std::string();
    return e;
}

void CDialupPage::OnShow(std::function<void(bool)> shown) {
    // The card may have been found again since the page was made.
    if (setup_.links.portPath) session_->SetPort(setup_.links.portPath(), setup_.settings->DeviceName);
    // The port is set beforehand, so whatever the session does on showing uses the current path.
    // The callback is handed on and is the session's to call.
    session_->OnShow(std::move(shown));
}

// Used by Dial and by the session's redialFields callback, so a redial takes what the fields hold
// at that moment, including edits made since the first dial.
DialFields CDialupPage::TypedFields() const {
    DialFields fields;
    fields.number = number_->text().toStdString();
    fields.userName = user_->text().toStdString();
    // Empty: the session dials with the stored one.
    fields.password = password_->text().toStdString();
    return fields;
}

void CDialupPage::Dial() {
    DialFields fields = TypedFields();
    session_->Dial(fields);
    // Overwrites this local copy once the session has been given it. The password field keeps its
    // text, which a redial reads again.
    std::fill(fields.password.begin(), fields.password.end(), '\0');
}

// An empty countdown hides the whole row, stop button included.
void CDialupPage::ShowReconnect(const std::string& countdown) {
    reconnect_->setText(QString::fromStdString(countdown));
    reconnectRow_->setVisible(!countdown.empty());
}

void CDialupPage::HangUp() {
    // A click is ignored while there is no connection or a dial is still running.
    if (session_->connected() && !session_->dialling()) session_->HangUp();
}

// Returns the whole status, even where the label shows it cut to two lines.
QString CDialupPage::statusText() const { return status_->fullText(); }

void CDialupPage::SetStatusText(const std::string& text) {
    status_->SetFullText(QString::fromStdString(text));
}

void CDialupPage::ShowStatusLine(bool shown) { status_->setVisible(shown); }

void CDialupPage::EnableButtons(bool dial, bool hangUp) {
    dial_->setEnabled(dial);
    hangUp_->setEnabled(hangUp);
}

void CDialupPage::ShowFigures(const TrafficTexts& texts) {
    time_->setText(QString::fromStdString(texts.time));
    sent_->setText(QString::fromStdString(texts.sent));
    sendRate_->setText(QString::fromStdString(texts.sendRate));
    received_->setText(QString::fromStdString(texts.received));
    receiveRate_->setText(QString::fromStdString(texts.receiveRate));
}

// Qt keeps override cursors on a stack for the whole application, so each one set must be restored
// exactly once. The flag sees to that: true, true, false sets one cursor and restores one.
void CDialupPage::SetWaitCursor(bool busy) {
    if (busy == waitCursor_) return;
    waitCursor_ = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void CDialupPage::AskLowSignal(std::function<void(bool)> answered) {
    // Modal to the main window only, and no loop of its own: the window
    // goes on answering while the question is up.
    auto* question = new CLowSignalDlg(setup_.subSkinFile, this);
    // The dialog deletes itself when closed, so no pointer to it may be kept.
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    ui::BringToFrontWhenShown(*question);
    // Any result other than kContinue counts as a no. With the page as context, the connection is
    // dropped if the page is destroyed first, and the callback is then not called.
    connect(question, &QDialog::finished, this,
            [answered = std::move(answered)](int result) { answered(result == CLowSignalDlg::kContinue); });
    question->open();
}

void CDialupPage::SetPromptText(const std::string& text) {
    // Goes through the prompt's message handle, and its HandleEvent accepts the text only with
    // this message number and payload type together.
    SendEvent(prompt_.Handle(), UM_PROMPT_TEXT, PromptText{text});
}

// An empty text hides the line instead of leaving a blank one.
void CDialupPage::ShowAllowance(const std::string& remaining) {
    allowance_->setText(QString::fromStdString(remaining));
    allowance_->setVisible(!remaining.empty());
}

void CDialupPage::CloseMainWindow() {
    // After the caller's own steps: the close sequence must not run inside them.
    QMetaObject::invokeMethod(window(), &QWidget::close, Qt::QueuedConnection);
}

} // namespace nb
