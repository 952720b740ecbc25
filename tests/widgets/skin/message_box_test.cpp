// The program's questions as the user meets them: in front, "否" the
// default, and only "是" says yes; a box whose window goes away answers no.
#include "gui/skin/message_box.h"

#include "core/platform/alert.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace nb::ui {
namespace {

// Runs `act` on the message box once it is up and active.
void WhenBoxShows(const std::function<void(QMessageBox&)>& act) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || QApplication::activeWindow() != box) return;
        poll->deleteLater();
        poll->stop();
        act(*box);
    });
    poll->start();
}

TEST(MessageBoxTest, AQuestionDefaultsToNoAndTakesTheKeyboard) {
    QWidget owner;
    owner.show();
    QMessageBox::StandardButton preset = QMessageBox::NoButton;
    WhenBoxShows([&](QMessageBox& box) {
        preset = box.standardButton(box.defaultButton());
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_EQ(box.windowTitle(), kCaption);
        box.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/question.png"));
        QTest::keyClick(&box, Qt::Key_Return);  // Enter takes the default
    });
    EXPECT_FALSE(AskYesNo(&owner, QStringLiteral("确定要删除“电话簿”中的全部 12 条记录吗？删除后无法恢复。")));
    EXPECT_EQ(preset, QMessageBox::No);

    WhenBoxShows([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(AskYesNo(&owner, QStringLiteral("确定吗？")));
}

TEST(MessageBoxTest, ABoxWhoseWindowIsDestroyedAnswersNo) {
    auto* owner = new QWidget;
    owner->show();
    WhenBoxShows([owner](QMessageBox&) { delete owner; });
    EXPECT_FALSE(AskYesNo(owner, QStringLiteral("确定吗？")));
}

TEST(MessageBoxTest, ABoxNoWindowOwnsIsNotBuriedBeneathTheMainWindow) {
    // The main window stays on top; the user is in another program, so
    // none of ours is active when a worker's failure is told.
    QWidget mainWindow(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    mainWindow.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    bool onTop = false;
    WhenBoxShows([&](QMessageBox& box) {
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box.button(QMessageBox::Ok)->click();
    });
    MessageBox(nullptr, QStringLiteral("database or disk is full"));
    EXPECT_TRUE(onTop) << "a blocking box under the main window leaves the program stuck";
}

TEST(MessageBoxTest, NothingToDeleteAsksNothing) {
    int asked = 0;
    SetMessageBoxHook([&](const QString&, QMessageBox::Icon) {
        ++asked;
        return QMessageBox::Yes;
    });
    EXPECT_FALSE(ConfirmDeleteAll(nullptr, QStringLiteral("电话簿"), 0));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(ConfirmDeleteAll(nullptr, QStringLiteral("电话簿"), 1));
    EXPECT_EQ(asked, 1);
    SetMessageBoxHook(nullptr);
}

// A failure a worker tells again and again (a locked file while five calls
// are missed) while its box waits for the user.
TEST(MessageBoxTest, AFailureToldAgainWhileItsBoxIsOpenAddsNoBox) {
    std::vector<std::string> shown;
    SetMessageBoxHook([&](const QString& text, QMessageBox::Icon) {
        shown.push_back(text.toStdString());
        if (shown.size() == 1) {
            std::thread worker([] {
                for (int i = 0; i < 4; ++i) Alert("database is locked");
                Alert("disk I/O error");
            });
            worker.join();
        }
        // The open box's own loop, for a moment: what was told meanwhile arrives in it.
        QEventLoop open;
        QTimer::singleShot(50, &open, &QEventLoop::quit);
        open.exec();
        return QMessageBox::Ok;
    });
    InstallAlertHandler();
    Alert("database is locked");
    EXPECT_EQ(shown, (std::vector<std::string>{"database is locked", "disk I/O error"}));

    Alert("database is locked");
    EXPECT_EQ(shown.size(), 3u) << "once its box is closed, the failure is told again";
    SetAlertHandler(nullptr);
    SetMessageBoxHook(nullptr);
}

} // namespace
} // namespace nb::ui
