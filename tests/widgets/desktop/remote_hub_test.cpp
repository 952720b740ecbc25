// The main window carrying out the remote's requests: the status it
// reports, the idle rules it applies, and the pages it works as a user would.
#include "desk_hub.h"

namespace nb::test {
namespace {

// The line break is a real one here: requests hold decoded text, and the page must receive it
// unchanged.
const RemoteRequest kSend{RemoteVerb::SendSms, "13800138000", "晚上见\n老地方"};
const RemoteRequest kDial{RemoteVerb::Dial, "10086", {}};
const RemoteRequest kConnect{RemoteVerb::Connect, {}, {}};
const RemoteRequest kDisconnect{RemoteVerb::Disconnect, {}, {}};
const RemoteRequest kStatus{RemoteVerb::Status, {}, {}};

// Asks the window directly, so that the reply to a status request can be compared with it and
// states can be checked without a request.
std::string StatusText(CMainDlg& dlg) { return FormatStatus(dlg.StatusForRemote()); }

TEST_F(DeskHubTest, StatusFollowsTheWindow) {
    // While messages are deferred the window counts as starting, yet status is still answered with
    // code 0; the requests that act are refused in this state, as the table in the next test
    // shows.
    dlg->DeferMessages(true);
    EXPECT_EQ(Ask(kStatus)->reply, (RemoteReply{0, StatusText(*dlg)}));
    EXPECT_NE(StatusText(*dlg).find("card: unusable\nruim: 正在启动\n"), std::string::npos) << StatusText(*dlg);
    EXPECT_NE(StatusText(*dlg).find("activity: starting\n"), std::string::npos);
    dlg->DeferMessages(false);

    ReachIdle(2);
    // The reading takes effect once the timer has polled the card and the queued result has been
    // pumped through.
    card->nextPoll = {CardLink::SignalPoll::Reading, 17};
    dlg->OnSignalTimer();
    Pump();
    EXPECT_EQ(StatusText(*dlg), "card: ready\nruim: ready\nsignal: 17/31\nactivity: idle\nconnected: no\n"
                                "messages-waiting: 2\nunread: 0\n");

    // The window counts by itself here: 2 from ReachIdle and 1 for the new message make 3.
    // UM_SMS_COUNT then replaces the figure rather than adding to it.
    Deliver(UM_NEW_SMS);
    EXPECT_EQ(dlg->messagesWaiting(), 3);
    Deliver(UM_SMS_COUNT, 0);
    EXPECT_EQ(dlg->messagesWaiting(), 0);
    Deliver(UM_SMS_COUNT, static_cast<WPARAM>(-1));  // the read page's "none left" after an empty card
    EXPECT_EQ(dlg->messagesWaiting(), 0);

    // Activity and connection are separate lines of the status, so a call and an open connection
    // show side by side.
    DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
    SetConnected(true);
    const std::string busy = StatusText(*dlg);
    EXPECT_NE(busy.find("activity: outgoing-call\nconnected: yes\n"), std::string::npos) << busy;
}

TEST_F(DeskHubTest, RequestsObeyTheIdleRules) {
    struct Row {
        const char* state;
        std::function<void()> enter;
        std::vector<std::pair<RemoteRequest, std::string>> refused;
    };
    const std::string busy = "设备正忙，请稍后再试";
    const Row rows[] = {
        {"starting", [&] { dlg->DeferMessages(true); },
         {{kSend, "程序正在启动，请稍后再试"}, {kDial, "程序正在启动，请稍后再试"}, {kConnect, "程序正在启动，请稍后再试"}}},
        {"no card", [&] {
             // The status text set before the window enters the no-card state is what the refusals
             // quote as their reason.
             dlg->SetStatusText("RUIM卡已被锁定！");
             dlg->EnterNoCard();
         },
         {{kSend, "RUIM卡已被锁定！"}, {kDial, "RUIM卡已被锁定！"}, {kConnect, "RUIM卡已被锁定！"}}},
        {"ringing", [&] {
             ReachIdle();
             Ring("13800138000");
             ASSERT_EQ(dlg->activity(), kActivityRinging);
         },
         {{kSend, busy}, {kDial, busy}, {kConnect, busy}, {kDisconnect, "没有连接网络"}}},
        {"outgoing call", [&] {
             ReachIdle();
             DeliverEvent(UM_ACTIVITY, ActivityEvent{ActivityKind::OutgoingCall, ActivityPhase::Begins});
         },
         {{kSend, busy}, {kDial, busy}, {kConnect, busy}}},
        {"connected", [&] {
             ReachIdle();
             SetConnected(true);
         },
         {{kSend, "设备处于上网状态"}, {kDial, "设备处于上网状态"}, {kConnect, "网络已经连接"}}},
    };
    // Each state starts from a fresh window, because some of them cannot be left again by simple
    // means. The first TearDown undoes the framework's own SetUp, and the framework's last
    // TearDown matches the SetUp of the last row. The lambdas look up dlg when they run, so they
    // act on the new window.
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        row.enter();
        for (const auto& [request, why] : row.refused) {
            const auto asked = Ask(request);
            EXPECT_EQ(asked->reply, (RemoteReply{1, why})) << row.state << " " << FormatRequest(request);
        }
        // Runs whatever a refused request may still have queued, so that the checks below would
        // catch work that reaches a page late.
        Pump();
        EXPECT_TRUE(SendPage()->received.empty()) << row.state;
        EXPECT_TRUE(CallPage()->received.empty()) << row.state;
        EXPECT_EQ(DialupPage()->dials, 0) << row.state;
        EXPECT_TRUE(boxes.empty()) << row.state;
    }
}

TEST_F(DeskHubTest, SendFillsThePagePressesSendAndAnswersWithTheOutcome) {
    ReachIdle();
    const auto asked = Ask(kSend);
    FakeSendPage& page = *SendPage();
    EXPECT_EQ(dlg->currentPage(), kPageSmsSend);
    EXPECT_EQ(page.number, kSend.number);
    EXPECT_EQ(page.text, kSend.text);
    EXPECT_EQ(page.presses, 1);
    EXPECT_FALSE(asked->reply) << "answered once the card has spoken";

    // The press happened within the request, but the activity changes with a queued event, so it
    // is checked after the pump.
    Pump();
    EXPECT_EQ(dlg->activity(), kActivitySmsSend);
    // One request at a time.
    EXPECT_EQ(Ask(kSend)->reply, (RemoteReply{1, "设备正忙，请稍后再试"}));
    // Status changes nothing, so it is answered even while a send holds the window busy.
    EXPECT_TRUE(Ask(kStatus)->reply);

    // The page's outcome becomes the reply: success gives code 0, failure code 1, each with the
    // page's own text.
    page.Finish(true, "短信发送成功！");
    Pump();
    EXPECT_EQ(asked->reply, (RemoteReply{0, "短信发送成功！"}));
    EXPECT_EQ(asked->answers, 1);
    EXPECT_EQ(dlg->activity(), kActivityIdle);

    // The page keeps what it sent; a second request goes through again.
    const auto again = Ask(kSend);
    Pump();
    page.Finish(false, "短信发送可能因信号差失败！");
    Pump();
    EXPECT_EQ(again->reply, (RemoteReply{1, "短信发送可能因信号差失败！"}));
}

TEST_F(DeskHubTest, SendThePageRefusesLeavesNoDraft) {
    ReachIdle();
    FakeSendPage& page = *SendPage();
    page.refusal = "输入的短信长度超过最大限制";
    const auto asked = Ask(kSend);
    // The page refuses at the press, so the answer is there without a pump. The filled-in text
    // must be cleared again, or it would count as a draft and block the next send, as the test
    // below shows.
    EXPECT_EQ(asked->reply, (RemoteReply{1, "输入的短信长度超过最大限制"}));
    EXPECT_FALSE(page.draft);
    EXPECT_TRUE(page.text.empty());
    Pump();
    EXPECT_EQ(dlg->activity(), kActivityIdle);
}

TEST_F(DeskHubTest, SendNeverOverwritesTheUsersDraft) {
    ReachIdle();
    FakeSendPage& page = *SendPage();
    // The draft is the user's own here, so the request is refused before the page is filled or
    // pressed.
    page.draft = true;
    page.text = "写了一半";
    const auto asked = Ask(kSend);
    ASSERT_TRUE(asked->reply);
    EXPECT_EQ(asked->reply->code, 1);
    EXPECT_EQ(page.text, "写了一半");
    EXPECT_EQ(page.presses, 0);
}

TEST_F(DeskHubTest, CardPulledWhileSendingAnswersTheAskerWithTheSendsFailure) {
    ReachIdle();
    const auto asked = Ask(kSend);
    Pump();
    // The failed port does not answer the asker by itself: the send's own outcome is still to come
    // and says more. A request made afterwards is refused with the port's failure.
    Deliver(UM_PORT_FAILED);
    EXPECT_FALSE(asked->reply) << "answered once the send has failed";
    SendPage()->Finish(false, "短信发送因错误关闭！请重发！");
    Pump();
    EXPECT_EQ(asked->reply, (RemoteReply{1, "短信发送因错误关闭！请重发！"}));
    EXPECT_EQ(Ask(kDial)->reply, (RemoteReply{1, "通信端口已经失效！请插回上网卡"}));
}

TEST_F(DeskHubTest, APulledCardHasNoSignalReading) {
    ReachIdle();
    card->nextPoll = {CardLink::SignalPoll::Reading, 31};
    dlg->OnSignalTimer();
    Pump();
    ASSERT_NE(StatusText(*dlg).find("signal: 31/31\n"), std::string::npos) << StatusText(*dlg);
    // The reading of 31 must not outlive the card; the status goes back to "unknown" instead of
    // repeating it.
    Deliver(UM_PORT_FAILED);
    EXPECT_NE(StatusText(*dlg).find("card: unusable\n"), std::string::npos) << StatusText(*dlg);
    EXPECT_NE(StatusText(*dlg).find("signal: unknown\n"), std::string::npos) << StatusText(*dlg);
}

TEST_F(DeskHubTest, EndingWhileSendingAnswersTheAsker) {
    ReachIdle();
    const auto asked = Ask(kSend);
    Pump();
    dlg->RequestClose();
    // Closing answers the pending request at once, without a pump, since no outcome may arrive any
    // more. A request made after that gets a different text, for a program on its way out.
    EXPECT_EQ(asked->reply, (RemoteReply{1, "程序已退出"}));
    EXPECT_EQ(Ask(kDial)->reply, (RemoteReply{1, "程序正在退出"}));
}

TEST_F(DeskHubTest, DialFillsTheDialPadOnly) {
    ReachIdle();
    const auto asked = Ask(kDial);
    ASSERT_TRUE(asked->reply);
    EXPECT_EQ(asked->reply->code, 0);
    // The number is looked for inside the reply, so the wording around it is free to change.
    EXPECT_NE(asked->reply->text.find("10086"), std::string::npos);
    EXPECT_EQ(dlg->currentPage(), kPageCall);
    Pump();
    ASSERT_EQ(CallPage()->received.size(), 1u);
    const Delivered& d = CallPage()->received[0];
    EXPECT_EQ(d.msg, UM_CALL_TO);
    EXPECT_EQ(TextOf(d.event), "10086");
    EXPECT_EQ(dlg->activity(), kActivityIdle) << "nothing is dialled";
}

TEST_F(DeskHubTest, ConnectAndDisconnectThroughTheDialupPage) {
    ReachIdle();
    FakeDialupPage& page = *DialupPage();
    // The first dial fails, and the page's status text comes back as the reason with code 1.
    page.dialUp = false;
    page.dialStatus = "已断开连接！用户名或口令未通过验证。";
    auto asked = Ask(kConnect);
    EXPECT_EQ(page.dials, 0) << "the dial is pressed once the request's handler has returned";
    Pump();
    EXPECT_EQ(asked->reply, (RemoteReply{1, "已断开连接！用户名或口令未通过验证。"}));
    EXPECT_EQ(dlg->currentPage(), kPageDialup);

    page.dialUp = true;
    page.dialStatus = "已建立连接！";
    asked = Ask(kConnect);
    Pump();
    EXPECT_EQ(asked->reply, (RemoteReply{0, "已建立连接！"}));
    EXPECT_EQ(asked->answers, 1);
    EXPECT_TRUE(dlg->connected());
    // One failed dial and one that succeeded: a failure does not stop the next request from
    // dialling.
    EXPECT_EQ(page.dials, 2);

    dlg->GoHome();  // the request opens the page again
    // The request is made by hand here instead of through Ask, because the callback below has to
    // see whether the answer has come while the page is still at work.
    std::optional<RemoteReply> down;
    int answers = 0;
    bool answeredBeforeThePageWasDone = false;
    page.afterHangUp = [&] { answeredBeforeThePageWasDone = down.has_value(); };
    dlg->OnRemoteRequest(kDisconnect, [&](const RemoteReply& r) {
        down = r;
        ++answers;
    });
    // No pump runs in between: the hang-up, the answer and the page's callback all take place
    // inside OnRemoteRequest, and the answer comes before the callback. The count of 1 below shows
    // that the request's return does not answer a second time.
    EXPECT_TRUE(answeredBeforeThePageWasDone);
    EXPECT_EQ(down, (RemoteReply{0, "已断开连接！"}));
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(dlg->connected());
    EXPECT_EQ(Ask(kDisconnect)->reply, (RemoteReply{1, "没有连接网络"}));
}

} // namespace
} // namespace nb::test
