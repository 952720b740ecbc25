#pragma once
// The message read page (dialog 132, "读取短信"): the message just read from
// the card with the sender's phone-book name, "下一条" and "回复". It reads
// through its own CSmsReader, tells the main window how many messages are
// left (UM_SMS_COUNT) and when a read starts and ends (UM_ACTIVITY kind 2).
// Each message reaches sms_get by way of the spool, so one the table cannot
// take is kept rather than lost; a record that cannot be decoded goes to
// the quarantine; and a message there is no room to keep is left on the card.
// What a read brings is stored on the store's worker, so a locked db1.mdb
// holds up only the read's end; the page shows it when the answer comes.
#include "gui/pages/service_page.h"
#include "core/card/sms_reader.h"
#include "core/store/message_store.h"
#include "core/store/message_pair.h"
#include "gui/shell/way_back.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace nb {

class CSmsReadPage final : public CServicePage {
    Q_DECLARE_TR_FUNCTIONS(CSmsReadPage)

public:
    CSmsReadPage(HWND mainWindow, CModemPort& port, const QString& skinFile = {}, QWidget* parent = nullptr);

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    // The page is opened afresh: empty fields, one message assumed waiting.
    void Prepare() override;

    // "下一条" and "回复".
    void Next();
    void Reply();

    bool busy() const { return busy_; }
    int remaining() const { return remaining_; }
    QString number() const;
    QString name() const;
    QString time() const;
    QString text() const;
    CSmsReader& reader() { return reader_; }

private:
    void OnRead(const SmsReadEvent& read);
    void OnCount(int count);
    void OnRecord(const SmsRecord& record, const std::string& bytes);
    void OnRefused(const std::string& bytes, const std::string& refusal);
    // Runs `store` on the store's worker and hands what it gives to `then`
    // back on this page, while the page lives.
    template <class Store, class Then>
    void Stored(Store store, Then then);
    void ShowRecord(const ReadMessage& read);
    void ShowSender(const ReadMessage& read);
    void OnUndecodable(const QString& why, QMessageBox::Icon icon, const ReceivedFlush& stored);
    void OnNoRoom(int error);
    void EndRead();
    // The record the read just brought (its bytes), in the read's slot of the spool.
    FreshRecord Fresh(const std::string& bytes) const;
    // Says what became of the read's messages: once when the table cannot
    // take them, and when one could be kept nowhere.
    void TellStored(const ReceivedFlush& result);

    QLineEdit* number_;
    QLineEdit* name_;
    QLineEdit* time_;
    QPlainTextEdit* text_;
    CSmsReader reader_;
    CMessageStore store_;
    int remaining_ = 1;
    bool busy_ = false;
    int storing_ = 0;  // reads whose messages the worker has yet to store
    bool toldKept_ = false;
    bool toldNoRoom_ = false;
    std::shared_ptr<WayBack> back_ = WayBackTo(this);
};

} // namespace nb
