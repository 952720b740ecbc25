// The number fields complete names and numbers from the phone book.
#include "page_fixture.h"

#include "gui/pages/call_page.h"
#include "gui/pages/number_completer.h"
#include "gui/pages/sms_send_page.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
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

// A click beside the open list closes it and still does what it would
// have done without the list: here, put the cursor at the end of the message text.
TEST_F(NumberCompleterTest, AClickOutsideTheListClosesItAndReachesWhatWasClicked) {
    CSmsSendPage page(main.handle(), TheModemPort());
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.Prepare();
    auto& field = *page.findChild<QLineEdit*>(QStringLiteral("1000"));
    auto& text = *page.findChild<QPlainTextEdit*>(QStringLiteral("1001"));
    text.setPlainText(QStringLiteral("first line\nsecond"));
    ASSERT_FALSE(Offered(field, QStringLiteral("138")).isEmpty());
    QAbstractItemView* popup = field.findChild<QCompleter*>()->popup();
    ASSERT_TRUE(popup->isVisible());

    text.moveCursor(QTextCursor::Start);
    // Through the window, as the desktop delivers it: the open list sees it first.
    QTextCursor end(text.document());
    end.movePosition(QTextCursor::End);
    const QPoint atEnd = text.viewport()->mapTo(&page, text.cursorRect(end).center() + QPoint(8, 0));
    // Press and release at once, as a tap: the release must not overtake the press.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, atEnd);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(text.hasFocus());
    EXPECT_EQ(text.textCursor().position(), end.position());
    EXPECT_EQ(field.text(), QStringLiteral("138")) << "nothing was chosen";

    // A click on the list itself still chooses.
    ASSERT_FALSE(Offered(field, QStringLiteral("139")).isEmpty());
    const QRect row = popup->visualRect(popup->model()->index(0, 0));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(field.text(), QStringLiteral("13900139000"));
}

} // namespace
} // namespace nb::test
