/*
 * Tries the usage records window against a real database in a temporary folder: how stored rows
 * become lines, totals and chart bars, how emptying and reloading go, and what is left when the
 * chart module is missing or the database is damaged or locked. Rows are written straight into the
 * table and the window reads them in the background, so the tests pump events until Settled()
 * before they look at the result. Closing is reported to a stub main window. Tests of the totals
 * fix the clock with FridayNoon(), so that their periods do not move with the day they run on.
 */
#include "gui/lists/net_record_dlg.h"
#include "gui/shell/qt_dispatcher.h"
#include "core/platform/debug.h"
#include "core/messages.h"
#include "core/store/db_options.h"
#include "core/store/net_time_table.h"
#include "gui/lists/shown_values.h"
#include "temp_folder.h"
#include "widget_fixture.h"

#include <QBarSet>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QStackedBarSeries>
#include <QTreeWidget>
#include <ctime>
#include <map>
#include <fstream>
#include <sqlite3.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

// Keeps the wParam of each closing message, so that both the number of messages and their value
// can be checked.
class MainWindowStub : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM) override {
        if (msg == UM_HISTORY_CLOSED) closed.push_back(wParam);
        return 0;
    }
    std::vector<WPARAM> closed;
    QtWindowRegistration registration{*this};
};

class NetRecordDlgTest : public ::testing::Test {
protected:
    // Takes sent before received, the order of the table's row, while the list shows received
    // before sent. A failed assertion here leaves only Add(), not the test that called it.
    void Add(const char* start, const char* end, const char* sent, const char* received) {
        ASSERT_EQ(CNetTimeTable(temp.path()).Append({"", start, end, sent, received}), 1);
    }
    // The window's read and emptying have answered.
    static bool Settled(const CNetRecordDlg& dlg) {
        // Both have to be clear at the same moment: neither a read nor a change to the store may
        // be under way. The result is false when the wait gives up, so callers assert it.
        return test::PumpUntil([&] { return !dlg.Loading() && !dlg.usage().Storing(); });
    }
    std::vector<QStringList> Lines(const CNetRecordDlg& dlg) const {
        std::vector<QStringList> lines;
        for (int i = 0; i < dlg.list().topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << dlg.list().topLevelItem(i)->text(c);
            lines.push_back(cells);
        }
        return lines;
    }

    test::TempFolder temp;
    MainWindowStub main;
    WindowAnchors at{QPoint(420, 40), QPoint(0, 40)};
};

TEST_F(NetRecordDlgTest, RowsOfOneConnectionShowAsOneLineWithGroupedSums) {
    // One connection of three rows, then one of a single row.
    Add("2024:05:01,10:00:00", "2024:05:01,10:02:30", "1000", "1234567");
    // Begins at the very second the row before it ended, as does the next one; the fourth starts
    // almost 55 minutes after the third and makes a line of its own.
    Add("2024:05:01,10:02:30", "2024:05:01,10:05:00", "234", "1000000");
    Add("2024:05:01,10:05:00", "2024:05:01,10:05:09", "1", "1");
    Add("2024:05:01,11:00:00", "2024:05:01,11:00:42", "999", "12");
    CNetRecordDlg dlg(main.registration.handle(), at, test::ShippedSkinFile(QStringLiteral("经典"), "sub.000"),
                      temp.path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("上网记录"));
    ASSERT_TRUE(Settled(dlg));
    ASSERT_EQ(dlg.lineCount(), 2);
    // The first line runs from the first row's start to the third row's end. Received is 1234567 +
    // 1000000 + 1 = 2234568, sent is 1000 + 234 + 1 = 1235.
    const std::vector<QStringList> expected = {
        {ShownTime("2024:05:01,10:00:00"), ShownTime("2024:05:01,10:05:09"), ShownVolume(2234568), ShownVolume(1235)},
        {ShownTime("2024:05:01,11:00:00"), ShownTime("2024:05:01,11:00:42"), ShownVolume(12), ShownVolume(999)},
    };
    EXPECT_EQ(Lines(dlg), expected);
    const QStringList headers = {"开始时间", "结束时间", "接收数据量", "发送数据量"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dlg.list().headerItem()->text(c), headers[c]);
        EXPECT_GE(dlg.list().columnWidth(c), CNetRecordDlg::kColumnWidth);
    }
    dlg.show();
    test::SaveShot(dlg, QStringLiteral("usage_records"));
}

TEST_F(NetRecordDlgTest, AConnectionEndedWhileTheRecordsAreOpenShowsAtOnce) {
    Add("2024:05:01,10:00:00", "2024:05:01,10:02:30", "1", "2");
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    ASSERT_TRUE(Settled(dlg));
    ASSERT_EQ(dlg.lineCount(), 1);
    Add("2024:05:01,12:00:00", "2024:05:01,12:02:30", "3", "4");
    // Reload() is not called here: storing the row is enough to make the window read again, which
    // happens in its own time and so is retried.
    QTRY_COMPARE(dlg.lineCount(), 2);
}

TEST_F(NetRecordDlgTest, EmptyingThenRefreshingShowsNothingAndClosingTellsTheMainWindow) {
    Add("2024:05:01,10:00:00", "2024:05:01,10:02:30", "1", "2");
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    ASSERT_TRUE(Settled(dlg));
    ASSERT_EQ(dlg.lineCount(), 1);
    Add("2024:05:01,12:00:00", "2024:05:01,12:02:30", "3", "4");
    ASSERT_TRUE(Settled(dlg));  // the announced row's own reload
    dlg.Reload();
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.lineCount(), 2) << "a refresh reads the table again";
    test::BoxRecorder boxes;
    boxes.answer = QMessageBox::No;
    dlg.Empty();
    // Checked without pumping events: after a no, Empty() must not have started anything by the
    // time it returns.
    EXPECT_FALSE(dlg.Loading()) << "the answer was no";
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("确定要删除“上网记录”中的全部 2 条记录吗？删除后无法恢复。")});
    EXPECT_EQ(dlg.lineCount(), 2) << "the answer was no";
    boxes.answer = QMessageBox::Yes;
    dlg.Empty();
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.lineCount(), 0);
    dlg.Reload();
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.list().topLevelItemCount(), 0);
    std::vector<NetTimeRow> rows;
    // Reads the table past the window, since an empty list alone would not show that the rows have
    // left the database.
    ASSERT_EQ(CNetTimeTable(temp.path()).LoadOrdered(rows), 1);
    EXPECT_TRUE(rows.empty());

    dlg.show();
    dlg.reject();
    // The message comes through the event loop after reject() has returned, so it is waited for.
    ASSERT_TRUE(test::PumpUntil([&] { return !main.closed.empty(); }));
    EXPECT_EQ(main.closed, std::vector<WPARAM>{6});
}

// The local wall clock at 2026-12-18 12:00.
std::time_t FridayNoon() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are December 2026. With tm_isdst
    // at -1, mktime() works out summer time itself.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 18;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

QStringList Row(const QTreeWidget& tree, int row) {
    QStringList cells;
    for (int c = 0; c < tree.columnCount(); ++c) cells << tree.topLevelItem(row)->text(c);
    return cells;
}

TEST_F(NetRecordDlgTest, SummaryAndChartOfTheCycleWithTheCarriersFigure) {
    // Traffic is shared out by time. This row has one hour on each side of midnight, so half of
    // its 7.92 MB, 3.96 MB, goes to November and half to December. An MB is 1,000,000 bytes here.
    Add("2026:11:30,23:00:00", "2026:12:01,01:00:00", "720000", "7200000");  // over the cycle's start
    Add("2026:12:17,23:50:00", "2026:12:18,00:10:00", "120000", "1200000");  // over midnight
    Add("2026:12:18,08:00:00", "2026:12:18,08:02:30", "30000", "300000");
    Add("2026:12:16,10:00:00", "2026:12:16,10:01:00", "-500", "200000");      // counter went backwards
    // Both rounds use the same database, and the order matters: the first stores the carrier's
    // figure, the second must find it there and then removes it.
    for (const char* skin : {"经典", "夜色"}) {
        CNetRecordDlg dlg(main.registration.handle(), at, test::ShippedSkinFile(QString::fromUtf8(skin), "sub.000"),
                          temp.path(), UsageViewSetup{1, FridayNoon, NB_CHART_MODULE});
        ASSERT_TRUE(Settled(dlg));
        EXPECT_EQ(dlg.lineCount(), 4) << "the odd row is listed as it is";
        const QTreeWidget& totals = dlg.usage().totals();
        ASSERT_EQ(totals.topLevelItemCount(), 4);
        // Half of the row over midnight, 0.66 MB and 10 minutes, plus 0.33 MB and 2:30 from the
        // morning.
        EXPECT_EQ(Row(totals, 0), (QStringList{"今天", "0.99 MB", "0:12:30", ""}));
        // The whole row over midnight, 1.32 MB, plus 0.33 MB and the 0.2 MB of the 16th, where the
        // negative sent count adds nothing.
        EXPECT_EQ(Row(totals, 1), (QStringList{"本周", "1.85 MB", "0:23:30", ""}));
        // 3.96 + 1.32 + 0.33 + 0.2 = 5.81 MB. The fourth column differs between the two rounds and
        // is checked further down.
        EXPECT_EQ(Row(totals, 2).mid(0, 3), (QStringList{"本计费周期（2026-12-01 至 2026-12-31）", "5.81 MB", "1:23:30"}));
        EXPECT_EQ(Row(totals, 3), (QStringList{"2026-11-01 至 2026-11-30", "3.96 MB", "1:00:00", ""}));

        const auto* chart = dlg.findChild<QChartView*>(QStringLiteral("usageChart"));
        ASSERT_NE(chart, nullptr) << "the chart module was loaded";
        ASSERT_EQ(chart->chart()->series().size(), 1);
        const auto* series = qobject_cast<const QStackedBarSeries*>(chart->chart()->series()[0]);
        ASSERT_NE(series, nullptr);
        const QList<QBarSet*> sets = series->barSets();
        ASSERT_EQ(sets.size(), 2);
        EXPECT_EQ(sets[0]->label(), "发送");
        EXPECT_EQ(sets[1]->label(), "接收");
        ASSERT_EQ(sets[0]->count(), 31);
        // Sent and received in MB by day of the month. The 18th has half of the row over midnight
        // and the morning's row: 0.06 + 0.03 sent, 0.6 + 0.3 received.
        const std::map<int, std::pair<double, double>> busy = {
            {1, {0.36, 3.6}}, {16, {0, 0.2}}, {17, {0.06, 0.6}}, {18, {0.09, 0.9}}};
        // Days without traffic are checked too, so that nothing can slip into a neighbouring bar;
        // bar 0 is the 1st.
        for (int day = 1; day <= 31; ++day) {
            const auto it = busy.find(day);
            const auto [sent, received] = it == busy.end() ? std::pair{0.0, 0.0} : it->second;
            EXPECT_DOUBLE_EQ(sets[0]->at(day - 1), sent) << day;
            EXPECT_DOUBLE_EQ(sets[1]->at(day - 1), received) << day;
        }

        if (QString::fromUtf8(skin) == QStringLiteral("经典")) {
            // The bill said 7 MB on the 18th: that and nothing since.
            dlg.findChild<QDoubleSpinBox*>(QStringLiteral("carrierFigure"))->setValue(7);
            dlg.usage().SetCarrierFigure(7);
            ASSERT_TRUE(Settled(dlg));
            EXPECT_EQ(Row(totals, 2)[3], "7.00 MB（按运营商数字更正）");
            EXPECT_EQ(Row(totals, 2)[1], "5.81 MB") << "the program's own figure stays";
        } else {
            EXPECT_EQ(Row(totals, 2)[3], "7.00 MB（按运营商数字更正）") << "the correction was stored";
            // A figure of -1 takes the correction away, and the fourth column is empty again.
            dlg.usage().SetCarrierFigure(-1);
            ASSERT_TRUE(Settled(dlg));
            EXPECT_EQ(Row(totals, 2)[3], "");
        }
        dlg.show();
        test::SaveShot(dlg, QStringLiteral("usage_summary_") + QString::fromUtf8(skin));
    }
}

// The chart's module missing costs the chart alone: the totals stand, and
// the log says why.
TEST_F(NetRecordDlgTest, WithoutTheChartModuleTheTotalsStillShow) {
    Add("2026:12:18,08:00:00", "2026:12:18,08:02:30", "30000", "300000");
    std::vector<std::string> said;
    // Set before the window is made, because the failed loading is reported from its constructor.
    // It is removed right after, as the sink refers to the local said.
    SetDebugSink([&said](std::string_view text) { said.emplace_back(text); });
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path(),
                      UsageViewSetup{1, FridayNoon, temp / "nb3150-chart.so"});
    SetDebugSink(nullptr);
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.findChild<QChartView*>(), nullptr);
    // Three lines instead of the four above: no row lies before this cycle, so there is no line
    // for an earlier one.
    ASSERT_EQ(dlg.usage().totals().topLevelItemCount(), 3);
    EXPECT_EQ(Row(dlg.usage().totals(), 0), (QStringList{"今天", "0.33 MB", "0:02:30", ""}));
    ASSERT_EQ(said.size(), 1u);
    // rfind() with position 0 can match only at the very start, so this asks whether the text
    // begins with the prefix.
    EXPECT_EQ(said[0].rfind("usage chart: ", 0), 0u) << said[0];
    dlg.show();
}

// The inner braces close the file, and so write it out, before the window opens it. The text lacks
// the header SQLite looks for, and the message expected is SQLite's own.
TEST_F(NetRecordDlgTest, ADamagedDatabaseGivesAnEmptyListAndOneMessage) {
    { std::ofstream(temp / "db1.mdb") << "this is not a database, only text that fills the header page......"; }
    test::BoxRecorder boxes;
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.lineCount(), 0);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("file is not a database")});
}

// Another program holds db1.mdb: the window is there at once and shows the
// rows when the file is free; an emptying the store refuses is told, and
// the records stay listed and stored.
TEST_F(NetRecordDlgTest, AFileHeldElsewhereHoldsUpOnlyTheRows) {
    Add("2024:05:01,10:00:00", "2024:05:01,10:02:30", "1", "2");
    sqlite3* holder = nullptr;
    const auto hold = [&] {
        ASSERT_EQ(sqlite3_open((temp / "db1.mdb").c_str(), &holder), SQLITE_OK);
        // The update changes no row, as WHERE 0 is never true. In exclusive locking mode the
        // connection keeps its locks even after a commit, so other connections cannot read either.
        ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                       "UPDATE net_time_record SET data_get = data_get WHERE 0",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    };
    const auto release = [&] {
        // The commit alone would not free the file in exclusive locking mode; closing the
        // connection does.
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    };
    hold();
    test::BoxRecorder boxes;
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    test::PumpFor(300ms);
    EXPECT_TRUE(dlg.Loading()) << "the read waits for the file";
    EXPECT_EQ(dlg.lineCount(), 0);
    release();
    ASSERT_TRUE(Settled(dlg));
    EXPECT_EQ(dlg.lineCount(), 1);
    // Having to wait for the file is no error, so no message may have come up.
    EXPECT_TRUE(boxes.boxes.empty());

    // Shortened only now: the read above had to outlast the 300 ms hold, while the emptying below
    // is meant to give up soon.
    SetBusyTimeoutMs(200);
    hold();
    boxes.answer = QMessageBox::Yes;
    dlg.Empty();
    ASSERT_TRUE(Settled(dlg));
    // Let go only after the emptying has been answered; any earlier and it could still have got
    // through.
    release();
    // The setting is not tied to this window, so the default is put back for the tests that
    // follow.
    SetBusyTimeoutMs(kDefaultBusyTimeoutMs);
    ASSERT_EQ(boxes.Texts().size(), 2) << "the question, then the store's answer";
    EXPECT_EQ(boxes.Texts()[1], QStringLiteral("database is locked"));
    EXPECT_EQ(dlg.lineCount(), 1) << "still stored, still shown";
    std::vector<NetTimeRow> rows;
    ASSERT_EQ(CNetTimeTable(temp.path()).LoadOrdered(rows), 1);
    EXPECT_EQ(rows.size(), 1u);
}

} // namespace
} // namespace nb
