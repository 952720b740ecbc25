#pragma once
// A page's world without a card: its tables in a fresh folder, a recording
// main window, message boxes answered and kept, and the port opened on a
// bare pseudo-terminal so a test reads every byte the page writes.
#include "core/card/modem_port.h"
#include "gui/shell/qt_dispatcher.h"
#include "core/card/sms_record.h"
#include "core/store/db_table.h"

#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nb::test {

struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string text{};  // the number or text a message with a value carried
    bool operator==(const Received& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

class RecordingWindow final : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleEvent(UINT msg, const std::any& event) override;
    HWND handle() const { return registration_.handle(); }
    std::vector<Received> Of(UINT msg) const;
    // The numbers UM_SMS_TO carried.
    std::vector<std::string> smsToTexts;
    std::vector<Received> received;

private:
    QtWindowRegistration registration_{*this};
};

// What the program writes on the line, read from the pty's master side.
class LineTap {
public:
    LineTap();
    ~LineTap();
    const std::string& slavePath() const { return slave_; }
    // Every byte read so far, after waiting up to `limitMs` for `expected`.
    bool WaitFor(const std::string& expected, int limitMs = 10000);
    std::string Written();
    // Bytes as the card would send them; and forgetting what was written so far.
    void Answer(const std::string& bytes);
    void Forget();

private:
    void Drain(int waitMs);
    int master_ = -1;
    std::string slave_;
    std::string bytes_;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets posted messages arrive.
    static void Settle();
    // The rows of a table (an empty list when it has none).
    static std::vector<ContactRecord> Rows(CDbTable& table);
    void AddContact(const std::string& last, const std::string& first, const std::string& mobile);
    // Runs a statement on the database file beside the pages.
    void Sql(const std::string& statement);
    std::string Folder() const { return dir_.path().toStdString(); }
    void SetWeightedSignal(int reading);

    QTemporaryDir dir_;
    RecordingWindow main;
    LineTap tap;
    std::vector<QString> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;  // Yes or No for a question
};

// A record as the reader posts it; coding '4' takes `text` as UTF-8 and
// stores it as UCS-2.
SmsRecord MakeRecord(const std::string& number, const std::string& text, char coding = '4',
                     const std::string& stamp = "200309291405");

} // namespace nb::test
