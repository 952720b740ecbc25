/*
 * Drives the windows for call and message history the way a user would, on rows put straight into
 * the store's tables. Store work runs off the window thread, so a test lets the list settle before
 * it reads cells or expects a dialog to have been seen. Menus are answered by a runner that
 * records what was offered and picks one command. The outcome is then read from the list, from the
 * tables, or from the messages the main window received. Recorded menus, boxes and messages pile
 * up within a test, so they are reset before a step that counts them.
 */
#include "list_fixture.h"

#include "core/messages.h"
#include "gui/lists/call_detail_dlg.h"
#include "gui/lists/call_list_dlg.h"
#include "core/store/message_pair.h"
#include "gui/lists/sms_detail_dlg.h"
#include "gui/lists/sms_inbox_dlg.h"
#include "gui/lists/sms_outbox_dlg.h"
#include "core/store/history_rows.h"
#include "gui/lists/shown_values.h"
#include "core/store/sms_quarantine.h"
#include "core/store/db_options.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <sqlite3.h>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace nb::test {
namespace {

// Adds to the list fixture what the history windows need: showing one with its rows loaded,
// opening its context menu, and reading what it sent to the main window.
class HistoryTest : public ListFixture {
protected:
    template <class Window>
    void Show(Window& w) {
        w.show();
        // Clicks are aimed at cell positions, which need a window that is really on screen. A
        // failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        Settle(w.List());
    }
    static void RightClick(CRecordList& list, QPoint pos) {
        // The event is sent, not posted, so the menu has been offered and answered when this
        // returns. `pos` is in viewport coordinates, as the cell positions are.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list.viewport(), &event);
    }
    // Lets messages still on their way arrive, then returns a copy of everything received since
    // the last clear. It does not clear the list itself.
    std::vector<Received> Posted() {
        RecordingWindow::Settle();
        return main.received;
    }
    // A message that carries another type makes the cast throw, which fails the test. The
    // reference points into `posted`, so the received message has to outlive it.
    static const MessagePair& PairOf(const Received& posted) { return std::any_cast<const MessagePair&>(posted.event); }
};

// What sets one call list apart: the table it reads, the names of its controls, its title, and the
// code it sends on closing.
struct CallKind {
    CallList list;
    CDbTable* table;
    const char* dialog;
    const char* title;
    const char* listId;
    WPARAM closing;
};

TEST_F(HistoryTest, EachCallListShowsItsOwnTableAndReportsItsClosingCode) {
    const CallKind kinds[] = {
        {CallList::Dialled, &PhoneCallTable, "204", "已拨电话", "1035", 3},
        {CallList::Answered, &PhoneReceptYesTable, "205", "已接电话", "1089", 4},
        {CallList::Missed, &PhoneReceptNoTable, "206", "未接电话", "1090", 5},
    };
    // All three tables are filled before a window opens, and each number ends in its dialog's id,
    // such as 139000000204. A window that read the wrong table would show the wrong number.
    for (const CallKind& k : kinds) {
        Add(*k.table, History(std::string("139000000") + k.dialog, "张 三", "03-09-29,14:05:07"));
    }
    for (const CallKind& k : kinds) {
        main.received.clear();
        CCallListDlg window(k.list, main.handle(), {});
        Show(window);
        EXPECT_EQ(window.objectName(), QString::fromLatin1(k.dialog));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(k.title));
        CRecordList& list = window.List();
        EXPECT_EQ(list.objectName(), QString::fromLatin1(k.listId));
        // A missed call has no length.
        const int columns = k.list == CallList::Missed ? 3 : 4;
        ASSERT_EQ(list.model()->columnCount(), columns);
        const QStringList headers = {"电话号码", "姓名", "时间", "通话时长"};
        for (int c = 0; c < columns; ++c) {
            EXPECT_EQ(list.model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            EXPECT_EQ(list.horizontalHeader()->sectionSize(c), 130);
        }
        ASSERT_EQ(Rows(list), 1) << k.title;
        // These are the stored values, four of them even for the missed calls, which show three
        // columns. The time as the user sees it comes from the model and is checked next.
        EXPECT_EQ(CellsOf(list, 0),
                  (std::vector<std::string>{std::string("139000000") + k.dialog, "张 三", "03-09-29,14:05:07", ""}));
        EXPECT_EQ(list.model()->index(0, 2).data().toString(), ShownTime("03-09-29,14:05:07"));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);  // 退出
        const auto posted = Posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].msg, UM_HISTORY_CLOSED);
        EXPECT_EQ(posted[0].wParam, k.closing);
        EXPECT_EQ(posted[0].lParam, 0);
    }
}

TEST_F(HistoryTest, EachCallListOffersWhatFitsItsRows) {
    // Reply for calls that came in from a mobile number (11 or 13
    // characters); call back for any number; nothing to call for a withheld one.
    const struct { const char* number; bool reply; bool call; } cases[] = {
        {"13900000001", true, true}, {"+861390000000", true, true}, {"861390000000", false, true},
        {"88886666", false, true},   {"", false, false},
    };
    // The twelve characters of 861390000000 fit neither length for a reply, so that row offers
    // only the call, although the same digits after a plus sign offer both.
    for (const CallList kind : {CallList::Missed, CallList::Answered, CallList::Dialled}) {
        CDbTable& table = kind == CallList::Missed ? PhoneReceptNoTable
                          : kind == CallList::Answered ? PhoneReceptYesTable : PhoneCallTable;
        for (const auto& c : cases) Add(table, History(c.number, "", "t"));
        CCallListDlg window(kind, main.handle(), {});
        Show(window);
        // 0 is none of the menu's commands, so the menu is recorded and nothing is carried out.
        window.SetMenuRunner(Choose(0));
        CRecordList& list = window.List();
        for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
            // Reset for each row, so that a menu left from the row before cannot pass for this
            // one.
            menu_ = {};
            RightClick(list, CellPoint(list, row, 1));
            ASSERT_TRUE(menu_.shown);
            EXPECT_EQ(menu_.textHeight, 15);
            // Built outwards from delete and clear, which each row offers. The call goes in front
            // first and the reply in front of that, so the order of these insertions matters.
            // 13900000001 in the missed list ends as 32808, 200, 32809, 200, 32810, 32811, 200,
            // 32812, 32813, where 200 is a separator.
            std::vector<std::uint32_t> expected = {32810, 32811};
            if (cases[row].call) expected.insert(expected.begin(), {32809, 200});
            // The user made the dialled calls: there is nothing to reply to.
            if (cases[row].reply && kind != CallList::Dialled) expected.insert(expected.begin(), {32808, 200});
            // A number leads to its conversation and into the phone book.
            if (cases[row].call) expected.insert(expected.end(), {200, 32812, 32813});
            EXPECT_EQ(menu_.commands, expected) << '"' << cases[row].number << "\" in list " << int(kind);
            EXPECT_EQ(menu_.texts.back(), cases[row].call ? QStringLiteral("添加到电话簿") : QStringLiteral("清空"));
            EXPECT_EQ(window.CurrentNumber(), cases[row].number);
        }
        // Below the last row: no menu at all.
        menu_ = {};
        RightClick(list, QPoint(5, list.viewport()->height() - 3));
        EXPECT_FALSE(menu_.shown);
    }
}

TEST_F(HistoryTest, AnOpenListTakesRowsAsTheyAreStoredAndACallsLength) {
    Add(PhoneReceptYesTable, History("13900000001", "", "03-09-29,14:05:07"));
    CCallListDlg window(CallList::Answered, main.handle(), {});
    Show(window);
    CRecordList& list = window.List();
    ASSERT_EQ(Rows(list), 1);
    const std::string key = Add(PhoneReceptYesTable, History("13900000002", "李四", "03-09-29,15:00:00"));
    Add(PhoneCallTable, History("10086", "", "03-09-29,15:01:00"));  // another list's
    // The notice of a new row comes through the event loop, so the count is polled. The call
    // stored in the other table must not raise it, which the later checks for two rows confirm.
    QTRY_COMPARE(Rows(list), 2);
    EXPECT_EQ(Cell(list, 1, 0), "13900000002");
    EXPECT_EQ(list.Rows().Key(1), std::stoi(key));

    // 3 * 3600 + 25 * 60 + 7 is 12307 seconds, shown as 03:25:07. The duration changes the row in
    // place, so the number of rows stays at two.
    ASSERT_TRUE(RecordCallDuration(PhoneReceptYesTable, key, 3 * 3600 + 25 * 60 + 7).value());
    QTRY_COMPARE(Cell(list, 1, 3), std::string("03:25:07"));
    EXPECT_EQ(Rows(list), 2);
    // A row gone before its notice arrived is not brought back.
    EXPECT_FALSE(RecordCallDuration(PhoneReceptYesTable, "99999", 5).value());
    // Gives a notice for the unknown key, if there were one, the chance to reach the list before
    // the rows are counted.
    QApplication::processEvents();
    EXPECT_EQ(Rows(list), 2);
}

TEST_F(HistoryTest, CallListReplyAndCallBackGoToTheMainWindowWithTheRowsNumber) {
    Add(PhoneReceptNoTable, History("13900000001", "", "t1"));
    Add(PhoneReceptNoTable, History("0108888", "", "t2"));
    CCallListDlg window(CallList::Missed, main.handle(), {});
    Show(window);
    CRecordList& list = window.List();
    // The two commands are used on different rows, so each message has to carry the number of the
    // row that was clicked, whichever column the click hit.
    window.SetMenuRunner(Choose(kHistoryReply));
    RightClick(list, CellPoint(list, 0, 0));
    window.SetMenuRunner(Choose(kHistoryCall));
    RightClick(list, CellPoint(list, 1, 2));
    const auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].msg, UM_SMS_REPLY);
    EXPECT_EQ(PairOf(posted[0]).number, "13900000001");
    // A reply starts a new message, so it has the number and an empty text. A call needs only the
    // number and sends it as plain text, not as a pair.
    EXPECT_EQ(PairOf(posted[0]).text, "");
    EXPECT_EQ(posted[1].msg, UM_HISTORY_CALL);
    EXPECT_EQ(TextOf(posted[1].event), "0108888");
}

TEST_F(HistoryTest, DeleteTakesEverySelectedRowAndClearTakesAll) {
    std::vector<std::string> keys;
    for (int i = 0; i < 5; ++i) keys.push_back(Add(PhoneReceptYesTable, History("1390000000" + std::to_string(i), "", "t")));
    CCallListDlg window(CallList::Answered, main.handle(), {});
    Show(window);
    CRecordList& list = window.List();
    // Rows 0, 2 and 3 go, which leaves the second and the fifth key. The right click lands on row
    // 2, inside the selection, so it does not narrow the delete to one row.
    Select(list, {0, 2, 3});
    window.SetMenuRunner(Choose(kHistoryDelete));
    RightClick(list, CellPoint(list, 2, 0));
    EXPECT_EQ(Keys(list), (std::vector<int>{std::stoi(keys[1]), std::stoi(keys[4])}));
    std::vector<ContactRecord> left;
    int count = 0;
    PhoneReceptYesTable.LoadAll(left, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(left[0].ContactId, keys[1]);

    // Clearing must take all rows with nothing selected. The question names the two rows that are
    // left, and a No has to leave both in place.
    list.clearSelection();
    window.SetMenuRunner(Choose(kHistoryClear));
    answer = QMessageBox::No;
    RightClick(list, CellPoint(list, 0, 0));
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("确定要删除“已接电话”中的全部 2 条记录吗？删除后无法恢复。")});
    EXPECT_EQ(Rows(list), 2);
    answer = QMessageBox::Yes;
    RightClick(list, CellPoint(list, 0, 0));
    list.clearSelection();
    EXPECT_EQ(Rows(list), 0);
    // `LoadAll` returns -1 for a table without rows, so this is the check that the store is empty
    // and not just the list.
    EXPECT_EQ(PhoneReceptYesTable.LoadAll(left, count), -1);
    // Other histories are left alone.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(HistoryTest, AStoreThatFailsShowsItsTextInTheListAndADeleteItCannotMakeIsReported) {
    // A file that is no database: the list says so where its rows would be.
    std::ofstream(dir + "/db1.mdb", std::ios::binary) << std::string(4096, 'g');
    {
        CCallListDlg window(CallList::Dialled, main.handle(), {});
        Show(window);
        EXPECT_EQ(Rows(window.List()), 0);
        EXPECT_EQ(window.List().StoreErrorText(), QStringLiteral("file is not a database"));
        EXPECT_FALSE(window.List().findChild<QLabel*>(QStringLiteral("storeError"))->isHidden());
    }
    // The unreadable file has to go before the next `Add`, which needs a working store at the same
    // path.
    std::filesystem::remove(dir + "/db1.mdb");

    // Another program holds the file: the rows still show, the delete waits
    // on the worker and its failure is told; the row stays stored.
    const std::string key = Add(PhoneCallTable, History("13900000001", "", "t"));
    // Makes the blocked delete give up after about 200 ms instead of the usual wait. The setting
    // outlasts the window, so it is put back below.
    SetBusyTimeoutMs(200);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/db1.mdb").c_str(), &holder), SQLITE_OK);
    // The write lock is held until the ROLLBACK, while the window can still read its rows. The
    // statement touches a different table and is undone, so it cannot be the reason if the call
    // row were missing at the end.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; DELETE FROM sms_get", nullptr, nullptr, nullptr), SQLITE_OK);
    CCallListDlg window(CallList::Dialled, main.handle(), {});
    Show(window);
    CRecordList& list = window.List();
    ASSERT_EQ(Rows(list), 1);
    EXPECT_TRUE(list.StoreErrorText().isEmpty());
    Select(list, {0});
    window.SetMenuRunner(Choose(kHistoryDelete));
    RightClick(list, CellPoint(list, 0, 0));
    // The row is taken out of the list before the store has answered. The list is still busy at
    // this point because the worker is waiting for the lock.
    EXPECT_EQ(list.Rows().RowCount(), 0) << "the row leaves the list at once";
    EXPECT_TRUE(list.Busy());
    Settle(list);
    ASSERT_EQ(storeFailures.size(), 1u);
    EXPECT_NE(storeFailures[0].find("locked"), std::string::npos) << storeFailures[0];
    // The lock is released and the normal timeout restored before the table is read again. The
    // last check then finds the record under its old key, so the failed delete lost nothing.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SetBusyTimeoutMs(kDefaultBusyTimeoutMs);
    ContactRecord kept;
    EXPECT_EQ(PhoneCallTable.GetRecord(key, kept), 1);
}

TEST_F(HistoryTest, CallDetailShowsTheRowAndAVanishedRowShowsEmptyFields) {
    const std::string gone = Add(PhoneCallTable, History("13900000001", "张 三", "03-09-29,14:05:07"));
    Add(PhoneCallTable, History("0108888", "", "03-09-30,08:00:00"));
    CCallListDlg window(CallList::Dialled, main.handle(), {});
    Show(window);
    CRecordList& list = window.List();
    // `nameEnabled` starts as true, so the check that the field is disabled can pass only if a
    // dialog was really read.
    struct Seen { QString number, time, name; bool nameEnabled = true; QString title; };
    Seen seen;
    // Serves both dialogs below. It copies the fields and then accepts, because the dialog stays
    // open until it is closed.
    const auto read = [&](CCallDetailDlg& d) {
        seen = {d.FieldText("1000"), d.FieldText("1008"), d.FieldText("1027"),
                d.findChild<QLineEdit*>(QStringLiteral("1027"))->isEnabled(), d.windowTitle()};
        d.accept();
    };
    Select(list, {0});
    WhenModal<CCallDetailDlg>(read);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("1088")), Qt::LeftButton);  // 查看
    Settle(list);
    EXPECT_EQ(seen.title, QStringLiteral("通话历史"));
    EXPECT_EQ(seen.number, QStringLiteral("13900000001"));
    EXPECT_EQ(seen.time, ShownTime("03-09-29,14:05:07"));
    EXPECT_EQ(seen.name, QStringLiteral("张 三"));
    EXPECT_FALSE(seen.nameEnabled);

    // Deleted through the table and not through the window, so the list still has the row when its
    // detail is asked for. If the row had left the list, the double click would open the second
    // call and show 0108888.
    PhoneCallTable.DeleteRecord(gone);
    // Emptied so that values from the first dialog cannot linger. Empty fields alone would also
    // fit a dialog that did not open, which is why the title is checked with them.
    seen = {};
    WhenModal<CCallDetailDlg>(read);
    // Pressed first, as a hand does: the view opens on a row it saw pressed.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 0, 0));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 0, 0));
    Settle(list);
    EXPECT_EQ(seen.title, QStringLiteral("通话历史"));
    EXPECT_TRUE(seen.number.isEmpty() && seen.time.isEmpty() && seen.name.isEmpty());
}

TEST_F(HistoryTest, MessageListsOfferTheirItemsAndHandOverNumberAndText) {
    Add(SmsGetTable, History("13900000001", "张 三", "2003-09-29,14:05", "收到的短信"));
    Add(SmsSendTable, History("13900000002", "", "2003-09-29,15:00", "发出的短信"));
    CSmsInboxDlg inbox(main.handle(), {});
    CSmsOutboxDlg outbox(main.handle(), {});
    Show(inbox);
    Show(outbox);
    EXPECT_EQ(inbox.windowTitle(), QStringLiteral("已收短信"));
    EXPECT_EQ(outbox.windowTitle(), QStringLiteral("已发短信"));
    ASSERT_EQ(Rows(inbox.List()), 1);
    // Message lists put the text third and the time last, unlike the call lists, where the time is
    // third.
    EXPECT_EQ(CellsOf(inbox.List(), 0),
              (std::vector<std::string>{"13900000001", "张 三", "收到的短信", "2003-09-29,14:05"}));
    ASSERT_EQ(Rows(outbox.List()), 1);

    inbox.SetMenuRunner(Choose(0));
    RightClick(inbox.List(), CellPoint(inbox.List(), 0, 0));
    EXPECT_EQ(menu_.commands, (std::vector<std::uint32_t>{32807, 32808, 200, 32809, 200, 32810, 32811, 200, 32812, 32813}));
    EXPECT_EQ(menu_.texts, (std::vector<QString>{"转发短信", "回复短信", "", "拨打电话", "", "删除", "清空", "", "查看对话",
                                                 "添加到电话簿"}));
    outbox.SetMenuRunner(Choose(0));
    RightClick(outbox.List(), CellPoint(outbox.List(), 0, 0));
    // Nobody answers the user's own message: resend or forward it instead.
    EXPECT_EQ(menu_.commands, (std::vector<std::uint32_t>{32806, 32807, 200, 32809, 200, 32810, 32811, 200, 32812, 32813}));
    EXPECT_EQ(menu_.texts.front(), QStringLiteral("重发短信"));

    // What each command hands over. Sending again needs number and text, forwarding keeps the text
    // but leaves the number empty for a new recipient, and replying keeps the number with an empty
    // text.
    const struct { CHistoryListDlg* window; std::uint32_t command; UINT msg; const char* number; const char* text; } cases[] = {
        {&outbox, kHistoryResend, UM_SMS_RESEND, "13900000002", "发出的短信"},
        {&inbox, kHistoryForward, UM_SMS_FORWARD, "", "收到的短信"},
        {&inbox, kHistoryReply, UM_SMS_REPLY, "13900000001", ""},
    };
    for (const auto& c : cases) {
        main.received.clear();
        c.window->SetMenuRunner(Choose(c.command));
        RightClick(c.window->List(), CellPoint(c.window->List(), 0, 3));
        const auto posted = Posted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].msg, c.msg);
        EXPECT_EQ(PairOf(posted[0]).number, c.number);
        EXPECT_EQ(PairOf(posted[0]).text, c.text);
    }
    main.received.clear();
    // Calling and showing the conversation send the bare number, so these two are read as text and
    // not as a pair.
    inbox.SetMenuRunner(Choose(kHistoryCall));
    RightClick(inbox.List(), CellPoint(inbox.List(), 0, 1));
    auto posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].msg, UM_HISTORY_CALL);
    EXPECT_EQ(TextOf(posted[0].event), "13900000001");
    main.received.clear();
    inbox.SetMenuRunner(Choose(kHistoryConversation));
    RightClick(inbox.List(), CellPoint(inbox.List(), 0, 1));
    posted = Posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].msg, UM_SHOW_CONVERSATIONS);
    EXPECT_EQ(TextOf(posted[0].event), "13900000001");

    // Their closing codes: 1 sent, 2 received; also by the cancel key.
    main.received.clear();
    // The outbox closes first, by the Escape key, and the inbox second, by `close`. That order is
    // what puts code 1 before code 2 below.
    QTest::keyClick(&outbox, Qt::Key_Escape);
    inbox.close();
    posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].msg, UM_HISTORY_CLOSED);
    EXPECT_EQ(posted[0].wParam, 1u);
    EXPECT_EQ(posted[1].wParam, 2u);
}

TEST_F(HistoryTest, MessageDetailShowsNumberNameTextAndTime) {
    Add(SmsGetTable, History("13900000001", "张 三", "2003-09-29,14:05", "第一行\n第二行"));
    CSmsInboxDlg inbox(main.handle(), {});
    Show(inbox);
    Select(inbox.List(), {0});
    QStringList seen;
    // Starts as true, so the final check fails if the dialog was not read.
    bool nameEnabled = true;
    WhenModal<CSmsDetailDlg>([&](CSmsDetailDlg& d) {
        seen = {d.windowTitle(), d.FieldText("1000"), d.FieldText("1027"), d.FieldText("1001"), d.FieldText("1008")};
        nameEnabled = d.findChild<QLineEdit*>(QStringLiteral("1027"))->isEnabled();
        d.accept();
    });
    QTest::mouseClick(inbox.findChild<QPushButton*>(QStringLiteral("1031")), Qt::LeftButton);
    Settle(inbox.List());
    EXPECT_EQ(seen, QStringList({"短信历史", "13900000001", "张 三", "第一行\n第二行", ShownTime("2003-09-29,14:05")}));
    EXPECT_FALSE(nameEnabled);

    // Nothing selected: no dialog.
    inbox.List().clearSelection();
    bool shown = false;
    // Would record a dialog if one opened. None should, so the prepared answer goes unused and the
    // waiting is ended by hand after the check.
    WhenModal<CSmsDetailDlg>([&](CSmsDetailDlg& d) { shown = true; d.accept(); });
    inbox.ShowDetail();
    Settle(inbox.List());
    EXPECT_FALSE(shown);
    StopWaiting();
}

TEST_F(HistoryTest, UndecodableRecordsAreListedAfterTheMessagesUntilDeleted) {
    Add(SmsGetTable, History("13900000001", "张 三", "2003-09-29,14:05", "收到的短信"));
    // Opened on the message table's own directory, so it works on the same records as the inbox
    // window. `Add` returns 1 for a new record and 0 for one already kept.
    CSmsQuarantine quarantine(SmsGetTable.Directory());
    ASSERT_EQ(quarantine.Add({{}, "10086", "2004-01-02,03:04", "07042C"}), 1);
    ASSERT_EQ(quarantine.Add({{}, "", "2004-01-03,00:00", "0704FF"}), 1);
    ASSERT_EQ(quarantine.Add({{}, "", "2004-01-03,00:00", "0704FF"}), 0) << "the same bytes are kept once";
    CSmsInboxDlg inbox(main.handle(), {});
    Show(inbox);
    CRecordList& list = inbox.List();
    // One message and two undecodable records, the refused duplicate not among them. The records
    // follow in the order they were added, with their bytes spelled out in pairs: 07042C reads as
    // 07 04 2C.
    ASSERT_EQ(Rows(list), 3);
    EXPECT_EQ(Cell(list, 1, 0), "10086");
    EXPECT_EQ(Cell(list, 1, 2), "无法解码的短信 07 04 2C");
    EXPECT_EQ(Cell(list, 1, 3), "2004-01-02,03:04");
    EXPECT_EQ(Cell(list, 2, 0), "");

    // An undecodable record opens in the same detail dialog as a message, with the same text as in
    // its cell.
    Select(list, {1});
    QString text;
    WhenModal<CSmsDetailDlg>([&](CSmsDetailDlg& d) {
        text = d.FieldText("1001");
        d.accept();
    });
    inbox.ShowDetail();
    Settle(inbox.List());
    EXPECT_EQ(text, QStringLiteral("无法解码的短信 07 04 2C"));
    StopWaiting();

    // Deleting it with a stored message takes both; clearing takes the rest.
    Select(list, {0, 1});
    inbox.SetMenuRunner(Choose(kHistoryDelete));
    RightClick(list, CellPoint(list, 0, 0));
    ASSERT_EQ(Rows(list), 1);
    std::vector<QuarantinedRecord> left;
    // The return value 1 means that the load worked and is not a count: it is also 1 at the end,
    // when no record is left. The message table differs and returns -1 when it is empty.
    ASSERT_EQ(quarantine.LoadAll(left), 1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].hex, "0704FF");
    std::vector<ContactRecord> stored;
    int count = 0;
    EXPECT_EQ(SmsGetTable.LoadAll(stored, count), -1);
    // Clearing has to work without a selection, and here with no stored message left, only an
    // undecodable record.
    list.clearSelection();
    inbox.SetMenuRunner(Choose(kHistoryClear));
    // Declined: the undecodable record stays.
    answer = QMessageBox::No;
    RightClick(list, CellPoint(list, 0, 0));
    Settle(list);
    ASSERT_EQ(quarantine.LoadAll(left), 1);
    EXPECT_EQ(left.size(), 1u);
    answer = QMessageBox::Yes;
    RightClick(list, CellPoint(list, 0, 0));
    Settle(list);
    ASSERT_EQ(quarantine.LoadAll(left), 1);
    EXPECT_TRUE(left.empty());
}

} // namespace
} // namespace nb::test
