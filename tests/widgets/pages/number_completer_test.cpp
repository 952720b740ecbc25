// The number fields complete names and numbers from the phone book.
#include "page_fixture.h"

#include "gui/pages/call_page.h"
#include "gui/pages/number_completer.h"
#include "gui/pages/sms_send_page.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

namespace nb::test {
namespace {

class NumberCompleterTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddContact("张", "三", "13800138000");
        AddContact("李", "四", "13900139000");
    }
    // Types into the field as a user does; the offered labels.
    static QStringList Offered(QLineEdit& field, const QString& typed) {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, typed);
        const auto* asking = dynamic_cast<CNumberCompleter*>(field.findChild<QObject*>(QStringLiteral("numberCompleter")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !asking->Asking(); }, 30000)) << "the store did not answer";
        QCompleter* completer = field.findChild<QCompleter*>();
        QStringList labels;
        if (!completer->popup()->isVisible()) return labels;
        for (int i = 0; i < completer->completionCount(); ++i) {
            completer->setCurrentRow(i);
            labels << completer->currentCompletion();
        }
        return labels;
    }
    static void Choose(QLineEdit& field, int row) {
        QCompleter* completer = field.findChild<QCompleter*>();
        QAbstractItemView* popup = completer->popup();
        popup->setCurrentIndex(completer->completionModel()->index(row, 0));
        QTest::keyClick(popup, Qt::Key_Return);
    }
};

TEST_F(NumberCompleterTest, TheSendPageCompletesTheLastOfSeveralRecipients) {
    CSmsSendPage page(main.handle(), TheModemPort());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.Prepare();
    auto& field = *page.findChild<QLineEdit*>(QStringLiteral("1000"));
    EXPECT_EQ(Offered(field, QStringLiteral("3800")), QStringList{QStringLiteral("张 三  13800138000")});
    Choose(field, 0);
    EXPECT_EQ(page.number(), QStringLiteral("13800138000"));
    EXPECT_EQ(Offered(field, QStringLiteral("10086, 139")), QStringList{QStringLiteral("李 四  13900139000")});
    Choose(field, 0);
    EXPECT_EQ(page.number(), QStringLiteral("10086, 13900139000"));
    EXPECT_TRUE(Offered(field, QStringLiteral("10086, ")).isEmpty());
    EXPECT_TRUE(Offered(field, QStringLiteral("nobody")).isEmpty());
}

TEST_F(NumberCompleterTest, TheDialPageCompletesOneNumberAndSeesANewEntryAtOnce) {
    CCallPage page(main.handle(), TheModemPort());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.Prepare();
    auto& field = *page.findChild<QLineEdit*>(QStringLiteral("1000"));
    EXPECT_EQ(Offered(field, QStringLiteral("138")), QStringList{QStringLiteral("张 三  13800138000")});
    AddContact("王", "五", "13812345678");
    EXPECT_EQ(Offered(field, QStringLiteral("138")),
              (QStringList{QStringLiteral("张 三  13800138000"), QStringLiteral("王 五  13812345678")}));
    Choose(field, 1);
    EXPECT_EQ(page.number(), QStringLiteral("13812345678"));
}

} // namespace
} // namespace nb::test
