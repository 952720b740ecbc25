#include "dialup/net_record_dlg.h"
#include "platform/qt_dispatcher.h"
#include "shell/messages.h"
#include "storage/net_time_table.h"
#include "temp_folder.h"
#include "widget_fixture.h"

#include <QTreeWidget>
#include <fstream>

namespace nb {
namespace {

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
    void Add(const char* start, const char* end, const char* sent, const char* received) {
        ASSERT_EQ(CNetTimeTable(temp.path()).Append({"", start, end, sent, received}), 1);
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
    Add("2024:05:01,10:02:30", "2024:05:01,10:05:00", "234", "1000000");
    Add("2024:05:01,10:05:00", "2024:05:01,10:05:09", "1", "1");
    Add("2024:05:01,11:00:00", "2024:05:01,11:00:42", "999", "12");
    CNetRecordDlg dlg(main.registration.handle(), at, test::ShippedSkinFile(QStringLiteral("经典"), "sub.000"),
                      temp.path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("上网记录"));
    ASSERT_EQ(dlg.lineCount(), 2);
    const std::vector<QStringList> expected = {
        {"2024:05:01,10:00:00", "2024:05:01,10:05:09", "2,234,568", "1,235"},
        {"2024:05:01,11:00:00", "2024:05:01,11:00:42", "12", "999"},
    };
    EXPECT_EQ(Lines(dlg), expected);
    const QStringList headers = {"开始时间", "结束时间", "接收数据量(字节)", "发送数据量(字节)"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(dlg.list().headerItem()->text(c), headers[c]);
        EXPECT_GE(dlg.list().columnWidth(c), CNetRecordDlg::kColumnWidth);
    }
    dlg.show();
    test::SaveShot(dlg, QStringLiteral("usage_records"));
}

TEST_F(NetRecordDlgTest, EmptyingThenRefreshingShowsNothingAndClosingTellsTheMainWindow) {
    Add("2024:05:01,10:00:00", "2024:05:01,10:02:30", "1", "2");
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    ASSERT_EQ(dlg.lineCount(), 1);
    Add("2024:05:01,12:00:00", "2024:05:01,12:02:30", "3", "4");
    dlg.Reload();
    EXPECT_EQ(dlg.lineCount(), 2) << "a refresh reads the table again";
    dlg.Empty();
    EXPECT_EQ(dlg.lineCount(), 0);
    dlg.Reload();
    EXPECT_EQ(dlg.list().topLevelItemCount(), 0);
    std::vector<NetTimeRow> rows;
    ASSERT_EQ(CNetTimeTable(temp.path()).LoadOrdered(rows), 1);
    EXPECT_TRUE(rows.empty());

    dlg.show();
    dlg.reject();
    ASSERT_TRUE(test::PumpUntil([&] { return !main.closed.empty(); }));
    EXPECT_EQ(main.closed, std::vector<WPARAM>{6});
}

TEST_F(NetRecordDlgTest, ADamagedDatabaseGivesAnEmptyListAndOneMessage) {
    { std::ofstream(temp / "db1.mdb") << "this is not a database, only text that fills the header page......"; }
    test::BoxRecorder boxes;
    CNetRecordDlg dlg(main.registration.handle(), at, QString(), temp.path());
    EXPECT_EQ(dlg.lineCount(), 0);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

} // namespace
} // namespace nb
