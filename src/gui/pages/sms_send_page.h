#pragma once
// The message send page (dialog 131, "发送短信"): recipients, text and
// "发送". A text longer than one message goes in "(k/n)" parts, to each of
// several recipients separated by "," or ";" in turn; "取消" stops after the
// part on the line. It sends through its own CSmsSender, shows each stage,
// appends each part to sms_send once the card confirms it, and tells the
// main window when the sends start and end (UM_ACTIVITY kind 1). Taking the
// page off the screen forgets a message that was sent, keeps one being
// written. A message being written for one person is kept for that person
// when the page is asked to write to somebody else, and comes back when it
// is asked to write to the first one again.
#include "gui/pages/service_page.h"
#include "core/card/sms_send_queue.h"
#include "core/card/sms_sender.h"

#include <QCoreApplication>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nb {

class CSmsSendPage final : public CServicePage, public CSmsSendRemote {
    Q_DECLARE_TR_FUNCTIONS(CSmsSendPage)

public:
    static constexpr int kMaxNumberChars = 13;  // one recipient
    static constexpr int kMaxRecipientsChars = 200;
    static constexpr int kMaxTextChars = 1000;  // UTF-16 units, 16 messages

    CSmsSendPage(HWND mainWindow, CModemPort& port, const QString& skinFile = {}, QWidget* parent = nullptr);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    void Prepare() override;
    void OnHidden() override;

    // "发送".
    void Send();
    // "取消": no part starts after the one on the line.
    void Cancel();

    // CSmsSendRemote
    bool HoldsDraft() const override { return edited_ && !(number().isEmpty() && text().isEmpty()); }
    bool PressSend() override;
    std::string StatusLine() const override { return status().toStdString(); }
    bool LastSendSucceeded() const override;

    bool busy() const { return busy_; }
    // The recipients and outcomes of the last press of "发送".
    const CSmsSendQueue& queue() const { return queue_; }
    bool edited() const { return edited_; }
    QString number() const;
    QString text() const;
    CSmsSender& sender() { return sender_; }

private:
    void OnSendResult(SmsSendStep step);
    // The part on the line has ended; the next one starts, or the sends end.
    void EndSend(const QString& status, bool sent = false);
    void StartCurrent();
    QString Summary() const;
    // Empties number and text; an empty page holds no edit.
    void ClearFields();
    void TakeNumber(const QString& number);
    // A request to write to `number`, with a text of its own or none.
    void Address(const QString& number, const std::optional<QString>& text);
    void OnTextChanged();
    void StoreSent(const SmsJob& job);
    void ShowCount(int units);

    QLineEdit* number_;
    QPlainTextEdit* text_;
    QLabel* counter_;
    QPushButton* send_;
    QPushButton* cancel_;
    CSmsSender sender_;
    CSmsSendQueue queue_;
    bool busy_ = false;
    bool sent_ = false;  // the last press of "发送" went to every recipient
    bool edited_ = false;
    bool filling_ = false;
    std::map<QString, std::vector<QString>> keptDrafts_;  // recipient number -> texts, oldest first
};

} // namespace nb
