/*
 * Sets up and takes down what the page tests share: tables in a temporary folder, a started
 * simulated card and the program's port opened on it. Message boxes are answered with Ok and their
 * texts kept, so a test can check them without anyone clicking.
 */
#include "card_pages_fixture.h"

#include "event_numbers.h"
#include "core/store/store_worker.h"
#include "core/card/modem_port.h"
#include "core/messages.h"
#include "gui/skin/message_box.h"

#include <algorithm>

namespace nb::test {

LRESULT ActivityLog::HandleMessage(UINT, WPARAM, LPARAM) { return 0; }

LRESULT ActivityLog::HandleEvent(UINT msg, const std::any& event) {
    const EventNumbers n = NumbersOf(event);
    if (msg == UM_ACTIVITY) activity.push_back(std::to_string(n.wParam) + "," + std::to_string(n.lParam));
    return 0;
}

void CardPagesTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    SetUpProcessTables(dir.path().toStdString());
    ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon) {
        boxes.push_back(text);
        return QMessageBox::Ok;
    });
    ASSERT_TRUE(card.Start());
    ASSERT_EQ(TheModemPort().Open(card.SlavePath()), 1);
}

void CardPagesTest::TearDown() {
    // Rows still being written must land before the port closes and the hook, which refers to this
    // fixture, is removed.
    EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30)));
    TheModemPort().Close();
    ui::SetMessageBoxHook(nullptr);
}

void CardPagesTest::Control(const std::string& line) {
    const std::string answer = card.Control(line);
    // rfind from position 0 matches only at the start, so the answer must begin with "OK".
    ASSERT_EQ(answer.rfind("OK", 0), 0u) << line << ": " << answer;
}

void CardPagesTest::Click(QWidget& page, const char* id) {
    auto* button = page.findChild<QPushButton*>(QString::fromLatin1(id));
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<ContactRecord> CardPagesTest::Rows(CDbTable& table) {
    // The store's worker writes in the background; loading earlier could miss rows.
    EXPECT_TRUE(StoreWorker().WaitDone(std::chrono::seconds(30))) << "rows still being written";
    std::vector<ContactRecord> rows;
    int count = 0;
    table.LoadAll(rows, count);
    // A negative count is taken as no rows.
    rows.resize(static_cast<std::size_t>(std::max(count, 0)));
    return rows;
}

bool CardPagesTest::Until(const std::function<bool()>& done, int limitMs) {
    return QTest::qWaitFor(done, limitMs);
}

} // namespace nb::test
