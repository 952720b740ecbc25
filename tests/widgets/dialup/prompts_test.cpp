/*
 * Tests two dialogs used around dialling: a modal question about low signal, answered through
 * exec's return value, and a prompt that is shown without blocking and gets its texts as messages
 * sent to its handle. The question is answered from a callback armed beforehand, while the prompt
 * runs from Open to End and ignores the user's attempts to close it.
 */
#include "gui/pages/dial_prompt_dlg.h"
#include "gui/pages/low_signal_dlg.h"
#include "core/messages.h"
#include "widget_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace nb {
namespace {

TEST(LowSignalDlgTest, EnterQuitsAndOnlyContinueGoesOn) {
    CLowSignalDlg question(test::ShippedSkinFile(QStringLiteral("夜色"), "sub.000"));
    EXPECT_TRUE(question.findChild<QLabel*>(QStringLiteral("text"))->text() ==
                QStringLiteral("您所在区域信号低于您在拨号设置里的值，确定继续吗？"));
    // Armed before exec, which blocks until the dialog ends; a call placed after it would come too
    // late.
    test::AnswerNextModal([](QWidget* dialog) {
        test::SaveShot(*dialog, QStringLiteral("low_signal"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(question.exec(), CLowSignalDlg::kQuit);
    test::AnswerNextModal([](QWidget* dialog) {
        dialog->findChild<QPushButton*>(QStringLiteral("continue"))->click();
    });
    EXPECT_EQ(question.exec(), CLowSignalDlg::kContinue);
}

TEST(DialPromptDlgTest, ShowsEachTextAtOnceAndOnlyItsOwnerEndsIt) {
    CDialPromptDlg prompt(test::ShippedSkinFile(QStringLiteral("经典"), "sub.000"));
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("拨号提示"));
    QStringList seen;
    prompt.Open();
    EXPECT_TRUE(prompt.isVisible()) << "shown, and Open has returned";
    for (const char* text : {"已打开端口！", "已连接设备！", "正在验证用户和口令..."}) {
        const std::string t = text;
        SendEvent(prompt.Handle(), UM_PROMPT_TEXT, PromptText{t});
        seen << prompt.Text();
    }
    // Escape and the close request leave a dial's prompt up.
    QTest::keyClick(&prompt, Qt::Key_Escape);
    prompt.close();
    EXPECT_TRUE(prompt.IsRunning());
    EXPECT_TRUE(prompt.isVisible());
    test::SaveShot(prompt, QStringLiteral("dial_prompt"));
    prompt.End();
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), 1);
    EXPECT_EQ(seen, (QStringList{"已打开端口！", "已连接设备！", "正在验证用户和口令..."}));
    EXPECT_FALSE(prompt.IsRunning());
    // The message number alone is not enough: with an empty std::any in place of a PromptText the
    // handler returns 0.
    EXPECT_EQ(prompt.HandleEvent(UM_PROMPT_TEXT, std::any{}), 0) << "no text, nothing shown";
}

} // namespace
} // namespace nb
