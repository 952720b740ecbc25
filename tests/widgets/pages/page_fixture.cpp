/*
 * Builds the surroundings a page test runs in and takes them down again. SetUp points the tables
 * at a temporary folder, puts a recording hook in place of message boxes and opens the modem port
 * on the slave side of a pseudo-terminal whose master side LineTap reads and writes. Notices to
 * the main window land in RecordingWindow, and bytes for the line land in LineTap's buffer, so a
 * test lets the event loop run before it looks at either. Rows waits for the store worker first,
 * so that a row a page has queued is written before it is counted.
 */
#include "page_fixture.h"

#include "event_numbers.h"
#include "core/store/store_worker.h"
#include "core/platform/text_codec.h"
#include "core/card/signal_history.h"
#include "core/messages.h"
#include "core/store/store_error.h"
#include "gui/skin/message_box.h"

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

namespace nb::test {

LRESULT RecordingWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    received.push_back({msg, wParam, lParam});
    return 0;
}

// Received's equality leaves the text out, so a test that cares which number or text came has to
// look at `text` or smsToTexts.
LRESULT RecordingWindow::HandleEvent(UINT msg, const std::any& event) {
    const EventNumbers n = NumbersOf(event);
    received.push_back({msg, n.wParam, n.lParam, TextOf(event)});
    if (msg == UM_SMS_TO) smsToTexts.push_back(TextOf(event));
    return 0;
}

std::vector<Received> RecordingWindow::Of(UINT msg) const {
    std::vector<Received> out;
    std::copy_if(received.begin(), received.end(), std::back_inserter(out),
                 [msg](const Received& r) { return r.msg == msg; });
    return out;
}

LineTap::LineTap() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // A failure leaves slavePath() empty, which PageTest::SetUp turns into a failed assertion.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ptsname(master_);
}

LineTap::~LineTap() {
    if (master_ >= 0) close(master_);
}

// `waitMs` bounds the wait for the first bytes alone. After a chunk it drops to 0, so the rest of
// what is already there is taken, up to 512 bytes at a time, and the call returns.
void LineTap::Drain(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
        char chunk[512];
        const ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        bytes_.append(chunk, static_cast<std::size_t>(n));
        waitMs = 0;
    }
}

bool LineTap::WaitFor(const std::string& expected, int limitMs) {
    // The event loop runs between the tries, so the page can go on working while the test waits.
    // The whole buffer is searched, and a match from an earlier exchange counts too unless Forget
    // was called.
    return QTest::qWaitFor(
        [&] {
            Drain(10);
            return bytes_.find(expected) != std::string::npos;
        },
        limitMs);
}

std::string LineTap::Written() {
    Drain(50);
    return bytes_;
}

void LineTap::Answer(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void LineTap::Forget() {
    // Bytes still in the terminal are read before the buffer is cleared, or they would turn up
    // later as newly written.
    Drain(0);
    bytes_.clear();
}

void PageTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    SetUpProcessTables(Folder());
    ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon) {
        boxes.push_back(text);
        return answer;
    });
    SetStoreFailureHandler([](const StoreError&) {});
    ASSERT_FALSE(tap.slavePath().empty());
    ASSERT_EQ(TheModemPort().Open(tap.slavePath()), 1);
    SetWeightedSignal(31);
}

void PageTest::TearDown() {
    Settle();
    EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30)));
    TheModemPort().Close();
    // The hook captures this fixture, so it has to go before the fixture does.
    ui::SetMessageBoxHook(nullptr);
    SetStoreFailureHandler(nullptr);
}

void PageTest::Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

std::vector<ContactRecord> PageTest::Rows(CDbTable& table) {
    EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) << "rows still being written";
    std::vector<ContactRecord> rows;
    int count = 0;
    table.LoadAll(rows, count);
    // A negative count becomes an empty list; cast as it is, it would ask for an enormous size.
    rows.resize(static_cast<std::size_t>(std::max(count, 0)));
    return rows;
}

void PageTest::AddContact(const std::string& last, const std::string& first, const std::string& mobile) {
    ContactRecord c;
    c.LastName = last;
    c.FirstName = first;
    c.MobilePhone = mobile;
    std::string key;
    ASSERT_EQ(ContactsTable.AddRecord(c, key), 1);
}

void PageTest::Sql(const std::string& statement) {
    Rows(ContactsTable);  // the file and its tables come with the first use
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ContactsTable.FilePath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

void PageTest::SetWeightedSignal(int reading) {
    for (int i = 0; i < 3; ++i) TheSignalHistory().Add(reading);
}

SmsRecord MakeRecord(const std::string& number, const std::string& text, char coding, const std::string& stamp) {
    SmsRecord r;
    std::strncpy(r.number, number.c_str(), SmsRecord::kMaxNumber);
    r.coding[1] = static_cast<std::uint8_t>(coding);
    std::strncpy(r.timeStamp, stamp.c_str(), 12);
    std::string body;
    if (coding == '4') {
        // High byte first: U+4F60 goes in as 4F 60.
        for (char16_t unit : Utf8ToUtf16(text).value_or(u"")) {
            body += static_cast<char>(unit >> 8);
            body += static_cast<char>(unit & 0xFF);
        }
    } else {
        body = Utf8ToGbk(text).value_or(text);
    }
    // The size is cut to kMaxUserData before the narrowing cast, so a longer body is truncated and
    // its length cannot wrap round.
    r.dataLength = static_cast<std::uint8_t>(std::min<std::size_t>(body.size(), SmsRecord::kMaxUserData));
    std::memcpy(r.userData, body.data(), r.dataLength);
    return r;
}

} // namespace nb::test
