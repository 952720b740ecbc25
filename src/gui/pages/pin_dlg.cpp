/*
 * Asks for the card's PIN and shows how many tries remain. Card commands go through OnCard, which
 * runs them off the thread and marks the dialog busy; QueryAttempts is the step that ends the busy
 * state. A check therefore runs as one busy stretch from OnOk through OnVerified to the next
 * count. During it closing is refused, and an OK press is remembered in okPending_.
 */
#include "gui/pages/pin_dlg.h"

#include "gui/shell/qt_dispatcher.h"
#include "gui/shell/splash_dlg.h"
#include "gui/skin/message_box.h"
#include "gui/skin/window_skin.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace nb {
namespace {

// The PIN goes straight into an AT command line, so only the digits a PIN
// consists of may pass: anything else could change or add a command.
bool IsFourDigitPin(const QString& pin)
{
    // Compares with the ASCII digits because QChar::isDigit would also accept digits of other
    // scripts.
    return pin.size() == 4
        && std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void Wipe(std::string& secret)
{
    // Overwritten before clear(), which by itself only resets the length.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

CPinDlg::CPinDlg(std::shared_ptr<PinCard> card, const QString& skinFile, QWidget* parent)
    : QDialog(parent)
    , card_(std::move(card))
    , steps_(QtDispatcher::Instance())
{
    setObjectName(QStringLiteral("226"));
    setWindowTitle(tr("RUIM卡被锁!"));

    auto* label = new QLabel(tr("输入4位PIN码:"), this);
    messageLine_ = new QLabel(this);
    messageLine_->setObjectName(QStringLiteral("message"));
    pinEdit_ = new QLineEdit(this);
    pinEdit_->setObjectName(QStringLiteral("pin"));
    pinEdit_->setEchoMode(QLineEdit::Password);
    // Longer than a PIN on purpose of the check in OnOk: with a limit of 4, a typed "12345" would
    // be cut to "1234" and sent, whereas now it is refused.
    pinEdit_->setMaxLength(32);
    okButton_ = new QPushButton(tr("确定"), this);
    okButton_->setObjectName(QStringLiteral("IDOK"));
    okButton_->setDefault(true);
    auto* cancel = new QPushButton(tr("放弃"), this);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    connect(okButton_, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* entry = new QHBoxLayout;
    entry->addWidget(label);
    entry->addWidget(pinEdit_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLine_);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    setMinimumWidth(300);
    if (!skinFile.isEmpty())
        ui::ApplyWindowSkin(this, skinFile);

    PlaceOnDesktop();
    // The dialog thus starts out busy, and OpenWhenReady holds it back until the first count is
    // in.
    QueryAttempts();
}

QString CPinDlg::messageLine() const
{
    return messageLine_->text();
}

void CPinDlg::PlaceOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Width and height are valid for centring only after this. Vertically the splash window's
    // height is used: on a 1080 high desktop starting at 0, a 300 high splash gives (1080 - 300) /
    // 2 - 10 = 380.
    adjustSize();
    const QRect desktop = screen->availableGeometry();
    move(desktop.left() + (desktop.width() - width()) / 2,
         desktop.top() + (desktop.height() - CSplashDlg::LastClientRect().height()) / 2 - 10);
}

void CPinDlg::OnCard(std::function<int(PinCard&)> command, std::function<void(int)> then)
{
    // Not undone here: `then` has to lead to SetBusy(false), or the dialog could no longer be
    // closed.
    SetBusy(true);
    command_ = steps_.OffThread([card = card_, command = std::move(command)] { return command(*card); },
                                [then](int result) { then(result); });
    // Without a worker the card cannot be asked: as if it had not answered.
    if (!command_.Started())
        steps_.After(std::chrono::milliseconds(0), [then] { then(-1); });
}

void CPinDlg::reject()
{
    // Reached by the cancel button, Escape and the window's close button alike, so none of them
    // closes the dialog while a command runs.
    if (!busy_)
        QDialog::reject();
}

void CPinDlg::OpenWhenReady()
{
    setWindowModality(Qt::ApplicationModal);
    if (busy_)
        openWhenReady_ = true;
    else
        show();
}

void CPinDlg::SetBusy(bool busy)
{
    busy_ = busy;
    if (busy)
        return;
    // The exchange clears the request as it is read, so a later end of a busy stretch does not
    // show the dialog again.
    if (std::exchange(openWhenReady_, false))
        show();
}

void CPinDlg::QueryAttempts(std::function<void()> then)
{
    OnCard([](PinCard& card) { return card.QueryPinAttempts(); },
           [this, then = std::move(then)](int remaining) {
               remaining_ = remaining;
               ShowAttempts();
               // Must precede `then`, which may call OnOk; a dialog still busy would only note the
               // press again.
               SetBusy(false);
               if (then)
                   then();
           });
}

void CPinDlg::ShowAttempts()
{
    if (remaining_ > 0)
        messageLine_->setText(tr("可以输入PIN码 %n 次", nullptr, remaining_));
    else if (remaining_ == 0)
        messageLine_->setText(tr("输入PIN码3次不正确,不能继续输入"));
    else
        messageLine_->clear();
    // Only a count of 0 locks the entry. A negative count means the card gave no answer, and the
    // user may still try.
    const bool canEnter = remaining_ != 0;
    pinEdit_->setEnabled(canEnter);
    okButton_->setEnabled(canEnter);
}

void CPinDlg::OnOk()
{
    // Pressed while the card answers: taken once it has, as typed keys are.
    if (busy_) {
        okPending_ = true;
        return;
    }
    if (!IsFourDigitPin(pinEdit_->text())) {
        ui::MessageBox(this, tr("请输入4位PIN码"), QMessageBox::Warning);
        pinEdit_->selectAll();
        TakeKeyboard();
        return;
    }
    // Shared so that copies of the command hold the same string, and the Wipe after the check
    // clears it for all of them.
    auto pin = std::make_shared<std::string>(pinEdit_->text().toStdString());
    OnCard(
        [pin](PinCard& card) {
            const int result = card.VerifyPin(*pin);
            Wipe(*pin);
            return result;
        },
        [this](int result) { OnVerified(result == 1); });
}

void CPinDlg::OnVerified(bool accepted)
{
    if (!accepted) {
        ui::MessageBox(this, tr("输入的PIN码不正确!"), QMessageBox::Warning);
        pinEdit_->clear();
        // The refusal may have used up a try, so the count is fetched anew. An OK pressed
        // meanwhile is then carried out with what the field holds.
        QueryAttempts([this] {
            TakeKeyboard();
            if (std::exchange(okPending_, false))
                OnOk();
        });
        return;
    }
    pinEdit_->clear();
    // The card settles after unlocking before it is asked again.
    steps_.After(acceptPause_, [this] {
        QueryAttempts([this] {
            // An OK pressed during the check has nothing left to confirm.
            okPending_ = false;
            accept();
        });
    });
}

void CPinDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TakeKeyboard();
}

void CPinDlg::TakeKeyboard()
{
    // After a message box the window manager may leave the keyboard with
    // nobody: digits typed next must reach the field.
    raise();
    activateWindow();
    // The field is disabled once no tries remain, and then the focus stays where it is.
    if (pinEdit_->isEnabled())
        pinEdit_->setFocus(Qt::OtherFocusReason);
}

} // namespace nb
