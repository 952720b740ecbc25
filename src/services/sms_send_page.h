#pragma once
// The message send page (dialog 131, "发送短信"): recipient number (13),
// text (140) and "发送". It sends through its own CSmsSender, shows each
// stage, appends the message to sms_send once the card confirms it, and
// tells the main window when a send starts and ends (UM_ACTIVITY kind 1).
// Taking the page off the screen forgets a message that was sent, keeps
// one being written. A message being written for one person is kept for
// that person when the page is asked to write to somebody else, and comes
// back when it is asked to write to the first one again.
#include "services/service_page.h"
#include "services/sms_sender.h"

#include <QCoreApplication>
#include <map>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nb {

class CSmsSendPage final : public CServicePage, public CSmsSendRemote {
    Q_DECLARE_TR_FUNCTIONS(CSmsSendPage)

public:
    static constexpr int kMaxNumberChars = 13;
    static constexpr int kMaxTextChars = 140;

    CSmsSendPage(HWND mainWindow, CModemPort& port, const QString& skinFile = {}, QWidget* parent = nullptr);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Prepare() override;
    void OnHidden() override;

    // "发送".
    void Send();

    // CSmsSendRemote
    bool HoldsDraft() const override { return edited_ && !(number().isEmpty() && text().isEmpty()); }
    bool PressSend() override;
    std::string StatusLine() const override { return status().toStdString(); }
    bool LastSendSucceeded() const override;

    bool busy() const { return busy_; }
    bool edited() const { return edited_; }
    QString number() const;
    QString text() const;
    CSmsSender& sender() { return sender_; }

private:
    void OnSendResult(WPARAM result);
    void EndSend(const QString& status);
    // Empties number and text; an empty page holds no edit.
    void ClearFields();
    void TakeNumber(const QString& number);
    // A request to write to `number`, with a text of its own or none.
    void Address(const QString& number, const std::optional<QString>& text);
    void OnTextChanged();
    void StoreSent();

    QLineEdit* number_;
    QPlainTextEdit* text_;
    QLabel* counter_;
    QPushButton* send_;
    CSmsSender sender_;
    std::string sentNumber_;
    std::string sentText_;
    bool busy_ = false;
    bool sent_ = false;  // the last send ended with the card's "sent"
    bool edited_ = false;
    bool filling_ = false;
    std::map<QString, QString> keptDrafts_;  // recipient number -> text
};

} // namespace nb
