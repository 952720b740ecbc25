// The dial-up page through whole dials: the simulated card on a pty, the
// stand-in pppd running Debian's chat against it.
#include "cardsim/sim_card.h"
#include "core/dialup/demo_link.h"
#include "core/dialup/dial_errors.h"
#include "gui/pages/dialup_page.h"
#include "gui/pages/line_limited_label.h"
#include "core/dialup/remote_access.h"
#include "core/card/modem_port.h"
#include "core/card/signal_history.h"
#include "core/messages.h"
#include "core/store/store_worker.h"
#include "temp_folder.h"
#include "usage_rows.h"
#include "gui/skin/skin_view.h"
#include "widget_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

using namespace std::chrono_literals;

// Stands where the page expects the main window and records what it is told. Activity phases are
// kept in order, the other messages are only counted.
class MainWindowStub : public MessageTarget {
public:
    LRESULT HandleMessage(UINT msg, WPARAM, LPARAM) override {
        if (msg == UM_NET_STATE) ++netStates;
        if (msg == UM_PORT_FAILED) ++portFailures;
        return 0;
    }
    LRESULT HandleEvent(UINT msg, const std::any& event) override {
        // The pointer form of any_cast gives null for an event of another type instead of
        // throwing, so other events fall through to the counter below.
        if (const auto* report = std::any_cast<ActivityEvent>(&event); report && msg == UM_ACTIVITY)
            activity.push_back(static_cast<LPARAM>(report->phase));
        if (msg == UM_SPEED) ++speeds;
        return 0;
    }
    std::vector<LPARAM> activity;
    int netStates = 0, speeds = 0, portFailures = 0;
    // Declared last, so it is made after the counters and goes before them: no message can reach a
    // counter that no longer exists.
    QtWindowRegistration registration{*this};
};

class DialupPageTest : public ::testing::Test {
protected:
    static constexpr const char* kChat = "/usr/sbin/chat";

    void SetUp() override {
        // A skip here leaves the test body out, but TearDown() still runs; that is why it asks
        // whether there is a page at all.
        if (::access(kChat, X_OK) != 0) GTEST_SKIP() << "no /usr/sbin/chat here (Debian package ppp)";
        ASSERT_TRUE(card.Start());
        ASSERT_EQ(port.Open(card.SlavePath()), 1);
        Behave("NB_FAKE_PPPD_SYSFS", sysfs);
        Behave("NB_FAKE_PPPD_PASSWORD", "vnet.mobi");
        settings.EntryName = "CDMA";
        settings.UserName = "card";
        settings.DeviceType = "modem";
        settings.DeviceName = "LUMO CDMA2000 1x Voice Fax Modem";
        settings.MinSignalVar = 10;
        settings.CheckSignalVar = 3;
        // Well above the minimum of 10 set above, so that a dial does not stop at the low signal
        // question.
        TheSignalHistory().Fill(20);
    }
    void TearDown() override {
        // The port is the test's: no worker may still reopen it once it goes.
        if (page) EXPECT_TRUE(test::PumpUntil([&] { return !page->session().returningPort(); }));
        // The page goes first, since it holds plain pointers to ras, port and settings. The wait
        // for the store comes after it, so that a row handed over late is still written while rows
        // exists.
        page.reset();
        ras.reset();
        // The usage rows go to `rows` on the store's worker.
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        for (const auto& name : behaviour_) ::unsetenv(name.c_str());
    }

    // The usage rows, once the store's worker has written what it was handed.
    const std::vector<NetTimeRow>& Rows() {
        // The worker fills rows, so reading them without this wait could meet a row half written
        // or not yet there.
        EXPECT_TRUE(StoreWorker().WaitDone(30s));
        return rows;
    }

    void Behave(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
        behaviour_.push_back(name);
    }

    // Builds the remote access and the page anew; the fixture owns both. An earlier page must be
    // reset before a second call, because replacing ras would leave that page with a pointer to
    // the one destroyed.
    CDialupPage& Page(const std::string& pppd = FAKE_PPPD_PATH, const QString& skinName = QStringLiteral("经典")) {
        RemoteAccessConfig c;
        c.phoneBookFolder = temp / "peers";
        c.runtimeFolder = temp / "run";
        c.pppdPath = pppd;
        c.chatPath = kChat;
        c.killBound = 2s;
        ras = std::make_unique<CRemoteAccess>(c);
        DialupPageSetup s;
        s.mainWindow = main.registration.handle();
        s.links.ras = ras.get();
        s.links.port = &port;
        s.links.portPath = [this] { return card.SlavePath(); };
        s.links.password = [](auto done) { done("vnet.mobi"); };
        s.links.simulatedLinkRoot = simulatedLinkRoot;
        s.settings = &settings;
        s.pageSkinFile = test::ShippedSkinFile(skinName, "main.000");
        s.subSkinFile = test::ShippedSkinFile(skinName, "sub.000");
        s.sysfsRoot = sysfs;
        s.recordSink = [this](const NetTimeRow& r) { return test::PutUsageRow(rows, r); };
        // These pauses pass in real time during each dial or hang-up, so they are kept to
        // milliseconds.
        s.timings.portCloseSettle = 10ms;
        s.timings.failurePause = 10ms;
        s.timings.cleanUpPause = 10ms;
        s.timings.lostPause = 10ms;
        s.timings.reopenRetry = 50ms;
        s.timings.monitorInterval = 300ms;
        s.timings.probeRetryPause = 200ms;
        // The form has to be in place before the page is positioned, since ObjectRect() below
        // looks up back3_s in it.
        skin.LoadSkinFile(s.pageSkinFile);
        skin.ApplyForm(QStringLiteral("CDMA_MAIN"));
        // As the main window shows a page: the frame instead of the home screen.
        skin.SetVisible(QStringLiteral("MENU_MAIN"), false);
        skin.SetVisible(QStringLiteral("back3_s"), true);
        page = std::make_unique<CDialupPage>(std::move(s), &skin);
        page->move(skin.ObjectRect(QStringLiteral("back3_s")).topLeft());
        skin.show();
        return *page;
    }

    // The page's answer to being shown, once its entry has been checked.
    bool Show(CDialupPage& p) {
        // Shared with the callback, because an answer may still come after the wait has given up
        // and this function has returned. The empty optional means no answer yet, as distinct from
        // an answer of false.
        auto shown = std::make_shared<std::optional<bool>>();
        p.OnShow([shown](bool mayShow) { *shown = mayShow; });
        EXPECT_TRUE(test::PumpUntil([&] { return shown->has_value(); })) << "the entry check never answered";
        return shown->value_or(false);
    }

    // Dials as the button does, and lets the dial run until it has ended.
    void Dial(CDialupPage& p) {
        p.findChild<QPushButton*>(QStringLiteral("dial"))->click();
        // The prompt is up only while the dial runs and is gone again at the end, so it is looked
        // at on each turn of the wait; once seen, promptShown stays true.
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                promptShown = promptShown || p.prompt().IsRunning();
                return !p.session().dialling();
            },
            30s));
    }

    QString Text(const char* id) const { return page->findChild<QLabel*>(QString::fromLatin1(id))->text(); }
    bool Enabled(const char* id) const { return page->findChild<QPushButton*>(QString::fromLatin1(id))->isEnabled(); }

    // A status of two lines or more: whole, and above the figures, which
    // keep their rows; nothing leaves the page.
    void ExpectLayoutHolds(CDialupPage& p) {
        // Lets pending layout requests run first; otherwise the sizes below could be those from
        // before the last change of text.
        QApplication::processEvents();
        auto* status = p.findChild<QLabel*>(QStringLiteral("status"));
        auto* figures = p.findChild<QGroupBox*>();
        ASSERT_NE(status, nullptr);
        ASSERT_NE(figures, nullptr);
        // heightForWidth() is the height the wrapped text needs at the present width, so anything
        // lower would clip a line.
        EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "the status is cut";
        EXPECT_LE(status->geometry().bottom(), figures->geometry().top()) << "the status runs into the figures";
        for (const char* id : {"time", "sent", "received"}) {
            auto* figure = p.findChild<QLabel*>(QString::fromLatin1(id));
            EXPECT_GE(figure->height(), figure->fontMetrics().height()) << id << " is squeezed";
            EXPECT_TRUE(figures->contentsRect().contains(figure->geometry())) << id << " is cut";
        }
        // Only direct children, because a widget's geometry is in its parent's coordinates and can
        // be held against p.rect() for these alone.
        for (QWidget* child : p.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                EXPECT_TRUE(p.rect().contains(child->geometry())) << child->objectName().toStdString();
    }

    // Judged by the files a dial keeps in the runtime folder. A folder that does not exist counts
    // as nothing running.
    bool NothingRunning() const {
        std::error_code ec;
        return !std::filesystem::exists(temp / "run", ec) || std::filesystem::is_empty(temp / "run", ec);
    }

    test::TempFolder temp;
    // Built from temp by its initialiser, so temp has to stay declared above it.
    std::string sysfs = temp / "sys";
    std::string simulatedLinkRoot;  // set: the demo link of --simulate
    cardsim::SimCard card;
    CModemPort port;
    Settings settings;
    ui::SkinView skin;
    MainWindowStub main;
    std::unique_ptr<CRemoteAccess> ras;
    std::unique_ptr<CDialupPage> page;
    std::vector<NetTimeRow> rows;
    bool promptShown = false;

private:
    std::vector<std::string> behaviour_;
};

// --simulate: the stand-in keeps its counters in the demo link's folder
// (nobody told it another), the page reads them there and says the link
// is simulated.
TEST_F(DialupPageTest, ASimulatedLinkSaysSoAndCountsFromTheDemoFolder) {
    ::unsetenv("NB_FAKE_PPPD_SYSFS");
    // DemoLinkRoot() takes its folder from this variable, so it is called only after this line.
    Behave("XDG_RUNTIME_DIR", temp / "runtime");
    simulatedLinkRoot = DemoLinkRoot();
    ASSERT_EQ(simulatedLinkRoot, temp / "runtime/nb3150-demo-link");
    for (const QString& skinName : {QStringLiteral("经典"), QStringLiteral("夜色")}) {
        CDialupPage& p = Page(FAKE_PPPD_PATH, skinName);
        p.show();  // the second page comes into a form already shown
        ASSERT_TRUE(Show(p));
        auto* label = p.findChild<QLabel*>(QStringLiteral("simulated"));
        ASSERT_NE(label, nullptr);
        // isVisibleTo() asks whether the label would show along with the page, whatever the state
        // of the windows around it.
        EXPECT_TRUE(label->isVisibleTo(&p));
        EXPECT_TRUE(label->text().contains(QStringLiteral("模拟")));
        Dial(p);
        ASSERT_TRUE(p.Connected()) << p.statusText().toStdString();
        ASSERT_TRUE(test::PumpUntil([&] { return Text("received") != QStringLiteral("0 KB"); }));
        ExpectLayoutHolds(p);
        test::SaveShot(skin, QStringLiteral("dialup_simulated_%1").arg(skinName == QStringLiteral("经典") ? "classic" : "night"));
        p.HangUp();
        // The next round dials with the same card, port and runtime folder, so both the port's
        // return and the emptied folder are waited for before the page goes.
        ASSERT_TRUE(test::PumpUntil([&] { return !p.session().returningPort() && NothingRunning(); }));
        page.reset();
    }
}

TEST_F(DialupPageTest, ConnectsCountsAndHangsUpWithEveryText) {
    CDialupPage& p = Page();
    EXPECT_EQ(p.size(), skin.ObjectRect(QStringLiteral("back3_s")).size());
    EXPECT_EQ(p.findChild<QLineEdit*>(QStringLiteral("number"))->text(), QStringLiteral("#777"));
    EXPECT_EQ(p.findChild<QLineEdit*>(QStringLiteral("user"))->text(), QStringLiteral("card"));
    EXPECT_TRUE(p.findChild<QLineEdit*>(QStringLiteral("password"))->text().isEmpty()) << "the password is never shown";
    ASSERT_TRUE(Show(p));
    EXPECT_EQ(p.statusText(), QStringLiteral("未连接！"));
    EXPECT_EQ(Text("time"), QStringLiteral("00:00:00"));
    EXPECT_EQ(Text("sendRate"), QStringLiteral("0.00 Kbps"));
    EXPECT_EQ(Text("received"), QStringLiteral("0 KB"));
    EXPECT_TRUE(Enabled("dial"));
    EXPECT_FALSE(Enabled("hangup"));
    EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("simulated")), nullptr) << "a real link is not labelled simulated";

    Dial(p);  // the stored password is the one the stand-in wants
    EXPECT_TRUE(promptShown);
    ASSERT_TRUE(p.Connected()) << p.statusText().toStdString();
    EXPECT_EQ(p.statusText(), QStringLiteral("已建立连接！"));
    EXPECT_EQ(p.prompt().Text(), QStringLiteral("已建立连接！"));
    EXPECT_FALSE(p.prompt().IsRunning());
    EXPECT_FALSE(port.IsOpen()) << "pppd has the port";
    EXPECT_FALSE(Enabled("dial"));
    EXPECT_TRUE(Enabled("hangup"));
    // One message for the connection made; the hang-up below brings the count to 2.
    EXPECT_EQ(main.netStates, 1);

    // The one-second tick puts the stand-in's counters on the page.
    ASSERT_TRUE(test::PumpUntil([&] { return Text("received") != QStringLiteral("0 KB") && main.speeds >= 2; }));
    EXPECT_NE(Text("time"), QString());
    EXPECT_TRUE(Text("receiveRate").endsWith(QStringLiteral(" Kbps")));
    test::SaveShot(skin, QStringLiteral("dialup_connected"));

    p.findChild<QPushButton*>(QStringLiteral("hangup"))->click();
    // Checked before events are pumped again, so the click itself must have set this text. The
    // texts after it come from the running hang-up.
    EXPECT_EQ(p.statusText(), QStringLiteral("正在断开连接..."));
    ASSERT_TRUE(test::PumpUntil([&] { return !p.Connected(); }));
    EXPECT_EQ(p.statusText(), QStringLiteral("已断开连接！"));
    // The link counts as down before the session is done: the port is opened again in between,
    // hence a second wait before looking at it.
    ASSERT_TRUE(test::PumpUntil([&] { return !p.session().busy(); }));
    EXPECT_TRUE(port.IsOpen()) << "the port is back";
    EXPECT_TRUE(card.WaitForLine("AT+SMSC?", 2s)) << "the card was asked for its messages";
    EXPECT_EQ(Rows().size(), 1u) << "the usage record's last row";
    EXPECT_TRUE(Enabled("dial"));
    EXPECT_FALSE(Enabled("hangup"));
    // Activity is reported as an event and may arrive after the session is idle, so it is waited
    // for. The dial gives one pair of 10 and 11 and the hang-up a second, four in all.
    ASSERT_TRUE(test::PumpUntil([&] { return main.activity.size() == 4; }));
    EXPECT_EQ(main.activity, (std::vector<LPARAM>{10, 11, 10, 11}));
    EXPECT_EQ(main.netStates, 2);
    EXPECT_TRUE(NothingRunning());
}

// A status longer than its two lines is cut, ends in "…" and is whole in
// its tooltip: the rows below keep their place.
TEST_F(DialupPageTest, AStatusLongerThanItsTwoLinesIsCutAndWholeInItsTooltip) {
    CDialupPage& p = Page();
    ASSERT_TRUE(Show(p));
    // The cast is unchecked and relies on the page making its status line a CLineLimitedLabel.
    auto* status = static_cast<CLineLimitedLabel*>(p.findChild<QLabel*>(QStringLiteral("status")));
    // Taken while the short idle text is shown: the label has the height of two lines even then,
    // so a long text must not change it.
    const int twoLines = status->height();
    const std::string longest = DialErrorText(kDialSetupMissing) + " " + DialErrorText(kDialSetupRefused);
    status->SetFullText(QString::fromStdString(longest));
    ExpectLayoutHolds(p);
    EXPECT_EQ(status->height(), twoLines);
    // The label breaks the lines itself, so a single line feed in its text means exactly two
    // lines.
    EXPECT_EQ(status->text().count(QLatin1Char('\n')), 1) << status->text().toStdString();
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
    EXPECT_EQ(status->toolTip().toStdString(), longest);
    // statusText() gives the whole text, not the cut one on the label; the other tests rely on
    // that when they compare long errors.
    EXPECT_EQ(p.statusText().toStdString(), longest);

    status->SetFullText(QStringLiteral("已建立连接！"));
    EXPECT_EQ(status->text(), QStringLiteral("已建立连接！"));
    EXPECT_TRUE(status->toolTip().isEmpty());
}

TEST_F(DialupPageTest, AskingToCloseDuringADialIsAnsweredByTheWarning) {
    test::BoxRecorder boxes;
    CDialupPage& p = Page();
    ASSERT_TRUE(Show(p));
    bool dialling = false;
    // The timer can fire only once the event loop turns, which is inside Dial() after the click.
    // The request thus lands in the middle of the dial, and dialling records that it did.
    QTimer::singleShot(0, [&] {
        dialling = p.session().dialling();
        PostMessage(p.Handle(), UM_CLOSE_WHILE_DIALLING);
    });
    Dial(p);
    EXPECT_TRUE(dialling);
    EXPECT_EQ(boxes.Texts(), QStringList{"程序的拨号还未完成，请稍后再关闭程序！"});
    EXPECT_TRUE(p.Connected()) << "the dial goes on";
    // Sent rather than posted, so it is handled before the call returns. Unlike the hang-up
    // button, this way of hanging up does not open the port again.
    SendMessage(p.Handle(), UM_QUIET_HANGUP);
    ASSERT_TRUE(test::PumpUntil([&] { return !p.Connected(); }));
    EXPECT_FALSE(port.IsOpen()) << "the program is closing: the port stays shut";
}

struct FailedDial {
    const char* name;
    const char* pppd;          // empty: the stand-in; "file": a file that may not run
    const char* exitAtStart;   // the stand-in's exit status before it does anything
    const char* password;      // typed into the page
    std::string status;        // what the status line ends with
};

class DialupFailureTest : public DialupPageTest, public ::testing::WithParamInterface<FailedDial> {};

TEST_P(DialupFailureTest, ShowsWhyAndReturnsToIdleWithThePortBack) {
    const FailedDial& f = GetParam();
    std::string pppd = FAKE_PPPD_PATH;
    if (std::string(f.pppd) == "file") {
        // The file exists but gets mode 0644, without an execute bit, so starting it fails for
        // lack of permission and not because it is missing.
        pppd = temp / "pppd";
        std::ofstream(pppd) << "#!/bin/sh\n";
        ::chmod(pppd.c_str(), 0644);
    } else if (*f.pppd) {
        pppd = f.pppd;
    }
    if (*f.exitAtStart) {
        Behave("NB_FAKE_PPPD_EXIT", f.exitAtStart);
        Behave("NB_FAKE_PPPD_EXIT_AT", "start");
    }
    CDialupPage& p = Page(pppd);
    ASSERT_TRUE(Show(p));
    p.findChild<QLineEdit*>(QStringLiteral("password"))->setText(QString::fromUtf8(f.password));
    Dial(p);
    ASSERT_TRUE(test::PumpUntil([&] { return !p.session().dialling(); })) << p.statusText().toStdString();
    EXPECT_FALSE(p.Connected());
    // Only the end is compared, so a row of the table may name just the reason and leave out what
    // comes before it.
    EXPECT_TRUE(p.statusText().endsWith(QString::fromStdString(f.status))) << p.statusText().toStdString();
    EXPECT_FALSE(p.prompt().IsRunning());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(Enabled("dial"));
    EXPECT_FALSE(Enabled("hangup"));
    ASSERT_TRUE(test::PumpUntil([&] { return main.activity.size() == 2; }));
    EXPECT_EQ(main.activity, (std::vector<LPARAM>{10, 11}));
    EXPECT_EQ(main.portFailures, 0);
    EXPECT_TRUE(NothingRunning());
    ExpectLayoutHolds(p);
    test::SaveShot(skin, QStringLiteral("dialup_failed_%1").arg(QLatin1String(f.name)));
}

// The texts tell two kinds of failure apart. A pppd that was never started gives its own error
// code; one that ran and ended gives kDialExitBase plus its exit status, so status 2 looks up
// kDialExitBase + 2. Status 19 is pppd's own for failed authentication. The names become part of
// test names and picture files, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Pppd, DialupFailureTest,
    ::testing::Values(
        FailedDial{"Missing", "/nonexistent/pppd", "", "", "拨号失败！请重拨..." + DialErrorText(kDialPppdMissing)},
        FailedDial{"NotPermitted", "file", "", "", DialErrorText(kDialPppdNotPermitted)},
        FailedDial{"DiesAtOnce", "", "2", "", "未连接！" + DialErrorText(kDialExitBase + 2)},
        FailedDial{"WrongTypedPassword", "", "", "wrong", "未连接！" + DialErrorText(kDialExitBase + 19)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialupPageTest, QuittingTheLowSignalQuestionTouchesNothing) {
    TheSignalHistory().Fill(10);  // an average equal to the minimum is too low
    CDialupPage& p = Page();
    ASSERT_TRUE(Show(p));
    const std::string entry = ras->PhoneBook().EntryPath("CDMA");
    // Removed after Show() has had the entry checked. If the file is there again at the end, the
    // dial went on past the question.
    std::filesystem::remove(entry);
    p.findChild<QPushButton*>(QStringLiteral("dial"))->click();
    // The click has returned with the question up, modal to the main window
    // only; the card is held for the dial meanwhile.
    auto* question = p.findChild<QDialog*>(QStringLiteral("CLowSignalDlg"));
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isVisible());
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(p.session().dialling());
    // Return presses the default button, and the checks below hold that this quits: an unthinking
    // key press must not start a dial.
    QTest::keyClick(question, Qt::Key_Return);
    ASSERT_TRUE(test::PumpUntil([&] { return !p.session().dialling(); }));
    EXPECT_FALSE(p.prompt().IsRunning());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(entry)) << "the entry is not written anew";
    // Gives a surplus report time to arrive, since the comparison below asks for exactly one pair.
    test::PumpFor(50ms);
    EXPECT_EQ(main.activity, (std::vector<LPARAM>{10, 11})) << "held from the click, let go with the answer";
}

TEST_F(DialupPageTest, TheDarkSkinDressesTheIdlePage) {
    CDialupPage& p = Page(FAKE_PPPD_PATH, QStringLiteral("夜色"));
    ASSERT_TRUE(Show(p));
    // The picture is taken only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&skin));
    test::SaveShot(skin, QStringLiteral("dialup_idle_night"));
}

// Counters that vanish (pppd took its interface along) leave the figures
// and the usage record at the last reading.
TEST_F(DialupPageTest, CountersThatVanishKeepTheLastReading) {
    CDialupPage& p = Page();
    ASSERT_TRUE(Show(p));
    Dial(p);
    ASSERT_TRUE(p.Connected()) << p.statusText().toStdString();
    ASSERT_TRUE(test::PumpUntil([&] { return Text("received") != QStringLiteral("0 KB"); }));
    // Takes the counters away while the link stays up, so that the page's readings fail from here
    // on.
    std::filesystem::remove_all(sysfs + "/class/net");
    int before = main.speeds;
    // One tick is let pass first, as a reading may have been taken just before the files went.
    // Only then are the figures noted, and two more ticks must leave them as they are.
    ASSERT_TRUE(test::PumpUntil([&] { return main.speeds >= before + 1; }));
    const QString received = Text("received");
    const QString sent = Text("sent");
    before = main.speeds;
    ASSERT_TRUE(test::PumpUntil([&] { return main.speeds >= before + 2; }));
    EXPECT_EQ(Text("received"), received);
    EXPECT_EQ(Text("sent"), sent);
    EXPECT_NE(received, QStringLiteral("0 KB"));
    p.HangUp();
    ASSERT_EQ(Rows().size(), 1u) << "the connection is recorded with the last reading";
    ASSERT_TRUE(test::PumpUntil([&] { return !p.session().busy(); }));
    EXPECT_NE(Rows()[0].data_get, "0");
}

} // namespace
} // namespace nb
