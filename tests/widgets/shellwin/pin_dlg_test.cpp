/*
 * Drives the PIN dialog against a scripted card and checks what the user sees and what the card
 * was asked. Opening the dialog starts a query for the attempts left; a click on IDOK checks the
 * text, sends the PIN and then queries the count again. The card works while the event loop goes
 * on, so a test must call Settle before it reads the dialog or the card's list of calls. Message
 * boxes are caught by a hook and collected in shown.
 */
#include "gui/pages/pin_dlg.h"
#include "gui/skin/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

// A card that answers from a script and writes down what it was asked.
class FakePinCard final : public PinCard {
public:
    // The call is noted before the answer is chosen, so failed tries appear in the list as well. 1
    // means accepted.
    int VerifyPin(const std::string& pin) override
    {
        calls.push_back("verify " + pin);
        return pin == correctPin ? 1 : verifyFailure;
    }
    // Each query uses up one scripted answer; with none left it gives -1, a count that could not
    // be read.
    int QueryPinAttempts() override
    {
        calls.push_back("query");
        if (attempts.empty())
            return -1;
        const int next = attempts.front();
        attempts.pop_front();
        return next;
    }

    std::string correctPin = "1234";
    // Returned for any PIN other than correctPin; a test sets -1 here to play a card that does not
    // reply.
    int verifyFailure = -3;
    // The first entry answers the query made on opening, the next ones those after each PIN sent.
    // {3, 2} shows 3 at first and 2 after one wrong PIN.
    std::deque<int> attempts;
    std::vector<std::string> calls;
};

class PinDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        ui::SetMessageBoxHook([this](const QString& text, QMessageBox::Icon) {
            shown.push_back(text);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { ui::SetMessageBoxHook({}); }

    static QLineEdit* Pin(CPinDlg& dlg) { return dlg.findChild<QLineEdit*>(QStringLiteral("pin")); }
    static QPushButton* Button(CPinDlg& dlg, const char* name)
    {
        return dlg.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The card's answers come back through the event loop.
    static void Settle(CPinDlg& dlg)
    {
        // Polls busy() while running the event loop, for at most 5 seconds. On a timeout the test
        // goes on with a failure noted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.busy(); }, 5000)) << "the card's answer never came back";
    }
    static void Enter(CPinDlg& dlg, const QString& pin)
    {
        // setText does not run a validator, so any text gets in and the dialog's own check at the
        // click is what counts.
        Pin(dlg)->setText(pin);
        Button(dlg, "IDOK")->click();
        Settle(dlg);
    }

    // The dialog takes the card as a shared pointer. This one must be declared before the
    // reference below, which is bound to what it points to.
    std::shared_ptr<FakePinCard> cardRef = std::make_shared<FakePinCard>();
    FakePinCard& card = *cardRef;
    std::vector<QString> shown;
};

TEST_F(PinDlgTest, OpensWithTitleAttemptsAndHiddenEcho)
{
    card.attempts = {3};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("RUIM卡被锁!"));
    EXPECT_EQ(dlg.messageLine(), QStringLiteral("可以输入PIN码 3 次"));
    EXPECT_EQ(Pin(dlg)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Pin(dlg)->isEnabled());
    EXPECT_EQ(card.calls, std::vector<std::string>{"query"});

    // Centred across, and just above the middle by the splash's height.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dlg.x(), desktop.left() + (desktop.width() - dlg.width()) / 2);
    // The 300 is a fixed height, not the dialog's own: with 1080 lines available from 0, y is
    // (1080 - 300) / 2 - 10 = 380.
    EXPECT_EQ(dlg.y(), desktop.top() + (desktop.height() - 300) / 2 - 10);
    Pin(dlg)->setText(QStringLiteral("1234"));
    dlg.show();
    dlg.grab().save(QStringLiteral(NB_SCREENSHOT_DIR "/pin.png"));
}

TEST_F(PinDlgTest, OnlyFourDigitsAreSent)
{
    card.attempts = {3};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    // A PIN ends up inside an AT command line: separators and other
    // characters would change that line.
    for (const char* pin : {"", "123", "12345", "12;4", "12\r4", "abcd", "１２３４"}) {
        // Emptied for each PIN, so that every one of them must bring up its own single message.
        shown.clear();
        // The last entry is four full-width digits, which Unicode also counts as digits; a check
        // of length and digit class alone would let them through.
        Enter(dlg, QString::fromUtf8(pin));
        EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("请输入4位PIN码")}) << pin;
    }
    EXPECT_EQ(card.calls, std::vector<std::string>{"query"}) << "nothing reached the card";
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(PinDlgTest, WrongPinIsReportedAndTheCountQueriedAgain)
{
    card.attempts = {3, 2};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    Enter(dlg, QStringLiteral("0000"));
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("输入的PIN码不正确!")});
    EXPECT_EQ(dlg.messageLine(), QStringLiteral("可以输入PIN码 2 次"));
    EXPECT_TRUE(Pin(dlg)->text().isEmpty()) << "the edit is emptied";
    // The second query must follow the verification, as only then does the card know the lowered
    // count.
    EXPECT_EQ(card.calls, (std::vector<std::string>{"query", "verify 0000", "query"}));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

TEST_F(PinDlgTest, AfterAWrongPinTheKeyboardIsBackInTheEmptiedField)
{
    // Three answers for three queries: one on opening and one after each of the two wrong PINs.
    card.attempts = {3, 2, 1};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    dlg.show();
    // No widget of the dialog has the application's focus until its window is active, so the focus
    // checks need this first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(QApplication::focusWidget(), Pin(dlg)) << "the field has the keyboard from the start";
    QTest::keyClicks(Pin(dlg), QStringLiteral("0000"));
    // Return in the field has to act like a click on IDOK.
    QTest::keyClick(Pin(dlg), Qt::Key_Return);
    Settle(dlg);
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("输入的PIN码不正确!")});
    EXPECT_TRUE(Pin(dlg)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), Pin(dlg));
    // The next digits typed reach it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4321"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle(dlg);
    EXPECT_EQ(card.calls.back(), "query");
    // The count query comes last, so the PIN sent is the entry before it.
    EXPECT_EQ(card.calls[card.calls.size() - 2], "verify 4321");
}

TEST_F(PinDlgTest, NoReplyCountsAsWrong)
{
    card.attempts = {3, 3};
    card.verifyFailure = -1;
    CPinDlg dlg(cardRef);
    Settle(dlg);
    Enter(dlg, QStringLiteral("9999"));
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("输入的PIN码不正确!")});
}

TEST_F(PinDlgTest, NoAttemptsLeftDisablesInput)
{
    // The first answer leaves input open with one try; the 0 after the wrong PIN closes it, while
    // cancelling stays possible.
    card.attempts = {1, 0};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    Enter(dlg, QStringLiteral("0000"));
    EXPECT_EQ(dlg.messageLine(), QStringLiteral("输入PIN码3次不正确,不能继续输入"));
    EXPECT_FALSE(Pin(dlg)->isEnabled());
    EXPECT_FALSE(Button(dlg, "IDOK")->isEnabled());
    EXPECT_TRUE(Button(dlg, "IDCANCEL")->isEnabled());
}

TEST_F(PinDlgTest, UnreadableCountLeavesTheLineEmptyAndInputOpen)
{
    for (int unreadable : {-1, -2, -3}) {
        // Each round sets a script of one answer and opens a new dialog, which uses it up at once.
        card.attempts = {unreadable};
        CPinDlg dlg(cardRef);
    Settle(dlg);
        EXPECT_TRUE(dlg.messageLine().isEmpty()) << unreadable;
        EXPECT_TRUE(Pin(dlg)->isEnabled()) << unreadable;
        EXPECT_TRUE(Button(dlg, "IDOK")->isEnabled()) << unreadable;
    }
}

TEST_F(PinDlgTest, AcceptedPinPausesQueriesThenCloses)
{
    card.attempts = {3, 3};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    dlg.SetAcceptPause(150ms);
    // exec() blocks until the dialog closes, so the click is queued beforehand and runs once its
    // event loop turns.
    QTimer::singleShot(0, &dlg, [&] {
        Pin(dlg)->setText(QStringLiteral("1234"));
        Button(dlg, "IDOK")->click();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    // The clock also covers the card's answers, so the pause is a lower bound and no upper one is
    // checked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(card.calls, (std::vector<std::string>{"query", "verify 1234", "query"}))
        << "the follow-up count query ran before the dialog closed";
}

TEST_F(PinDlgTest, TheWindowGoesOnWhileTheCardAnswers)
{
    // The card takes its time; the dialog takes no second answer meanwhile.
    class SlowCard final : public PinCard {
    public:
        int VerifyPin(const std::string&) override
        {
            // Long enough for the checks after the click to run while the answer is still pending.
            std::this_thread::sleep_for(300ms);
            return -3;
        }
        int QueryPinAttempts() override { return 2; }
    };
    CPinDlg dlg(std::make_shared<SlowCard>());
    Settle(dlg);
    Pin(dlg)->setText(QStringLiteral("0000"));
    Button(dlg, "IDOK")->click();
    EXPECT_TRUE(dlg.busy()) << "the click returned before the card answered";
    dlg.reject();
    EXPECT_EQ(dlg.result(), 0) << "no giving up while the card decides";
    bool turned = false;
    QTimer::singleShot(0, &dlg, [&] { turned = true; });
    // The limit of 200 ms is shorter than the card's 300 ms, so the timer can only fire in time if
    // the card is not blocking this thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return turned; }, 200)) << "the event loop went on";
    Settle(dlg);
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("输入的PIN码不正确!")});
    EXPECT_TRUE(Button(dlg, "IDOK")->isEnabled());
}

TEST_F(PinDlgTest, GiveUpRejects)
{
    // With no attempts left from the start, IDCANCEL must still work, and no PIN may reach the
    // card.
    card.attempts = {0};
    CPinDlg dlg(cardRef);
    Settle(dlg);
    QTimer::singleShot(0, &dlg, [&] { Button(dlg, "IDCANCEL")->click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(card.calls, std::vector<std::string>{"query"});
}

} // namespace
} // namespace nb
