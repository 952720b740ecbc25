// When an event becomes a desktop notice, and what it says.
#include "core/remote/desktop_notifier.h"

#include <gtest/gtest.h>
#include <vector>

namespace nb {
namespace {

// Available stays as the base class has it, and the WillTell test needs that to be true.
class RecordingSink final : public DesktopNoticeSink {
public:
    void Show(const DesktopNotice& notice) override { shown.push_back(notice); }
    std::vector<DesktopNotice> shown;
};

TEST(DesktopNotifierTest, OnlyWhenOnAndTheWindowIsNotInFront) {
    // Three events are sent in each case, so the sink holds either 3 notices or none; one that
    // slipped past the check would show as 1 or 2.
    const struct {
        bool enabled, inFront, told;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        RecordingSink sink;
        CDesktopNotifier notifier(&sink, [&] { return c.enabled; }, [&] { return c.inFront; });
        notifier.OnNewMessage(1);
        notifier.OnMissedCall("张三", "13800138000");
        notifier.OnConnectionLost();
        // The flags print as two digits: "10" is enabled with the window not in front.
        EXPECT_EQ(sink.shown.size(), c.told ? 3u : 0u) << c.enabled << c.inFront;
    }
}

TEST(DesktopNotifierTest, WhatEachNoticeSays) {
    RecordingSink sink;
    bool inFront = false;
    CDesktopNotifier notifier(&sink, [] { return true; }, [&] { return inFront; });
    // A count of 1 has its own wording without a number; 3 appears as a figure in the text.
    notifier.OnNewMessage(1);
    notifier.OnNewMessage(3);
    // The line break in the message must come out as a space in the notice's body.
    notifier.OnMessageRead("张三", "13800138000", "今晚\n七点见");
    notifier.OnMessageRead("", "10086", "");
    notifier.OnRing("", "");
    notifier.OnMissedCall("张三", "13800138000");
    notifier.OnMissedCall("", "10086");
    notifier.OnMissedCall("", "");  // a withheld number
    notifier.OnConnectionLost();
    using A = NoticeAction;
    using S = NoticeSubject;
    // One entry for each call above, in the same order. The fourth field keeps the bare number
    // even where the title or body shows a name, so a reply or a call back has something to dial.
    // Without a number a missed call offers View alone.
    const std::vector<DesktopNotice> expected = {
        {"新短信", "收到一条新短信", S::MessagesWaiting, "", {A::View}},
        {"新短信", "RUIM卡上有 3 条未读短信", S::MessagesWaiting, "", {A::View}},
        {"张三 的新短信", "今晚 七点见", S::Message, "13800138000", {A::Reply, A::View}},
        {"10086 的新短信", "", S::Message, "10086", {A::Reply, A::View}},
        {"来电", "未知号码", S::Ring, "", {A::View}},
        {"未接来电", "张三 (13800138000)", S::MissedCall, "13800138000", {A::CallBack, A::View}},
        {"未接来电", "10086", S::MissedCall, "10086", {A::CallBack, A::View}},
        // Nobody to call back.
        {"未接来电", "未知号码", S::MissedCall, "", {A::View}},
        {"网络连接已断开", "数据连接意外中断，程序已恢复到正常状态", S::ConnectionLost, "", {}},
    };
    EXPECT_EQ(sink.shown, expected);

    // The window's state is asked at each event, not once.
    inFront = true;
    // The notifier holds a callable that refers to inFront, so the change reaches it without a new
    // notifier, and the count stays at 9.
    notifier.OnConnectionLost();
    EXPECT_EQ(sink.shown.size(), expected.size());
}

TEST(DesktopNotifierTest, FirstWordsCutWholeCharactersAndJoinLines) {
    // The limit counts characters, not bytes: five characters with limit 3 give three and an
    // ellipsis, while exactly three stay as they are. Each emoji takes four bytes in UTF-8 but
    // counts as one, so limit 2 keeps two of the three. A run of line breaks such as "\r\n\n"
    // becomes a single space.
    const struct { const char* text; std::size_t limit; const char* shown; } cases[] = {
        {"短信", 40, "短信"},
        {"一二三四五", 3, "一二三…"},
        {"一二三", 3, "一二三"},
        {"a\r\n\nb", 40, "a b"},
        {"😀😀😀", 2, "😀😀…"},
        {"", 40, ""},
        {"\xE4\xB8", 40, "\xE4\xB8"},  // a cut sequence is passed on, not read past
    };
    for (const auto& c : cases) EXPECT_EQ(FirstWords(c.text, c.limit), c.shown) << c.text;
}

// A null sink is a valid argument and means nothing will be told. The last case differs from the
// one before only in the window being in front, which is enough to turn the answer to false.
TEST(DesktopNotifierTest, WillTellOnlyWhereAServiceTakesNotices) {
    struct Absent final : DesktopNoticeSink {
        void Show(const DesktopNotice&) override {}
        bool Available() const override { return false; }
    } absent;
    RecordingSink present;
    EXPECT_FALSE(CDesktopNotifier(nullptr, [] { return true; }, [] { return false; }).WillTell());
    EXPECT_FALSE(CDesktopNotifier(&absent, [] { return true; }, [] { return false; }).WillTell());
    EXPECT_TRUE(CDesktopNotifier(&present, [] { return true; }, [] { return false; }).WillTell());
    EXPECT_FALSE(CDesktopNotifier(&present, [] { return true; }, [] { return true; }).WillTell());
}

TEST(DesktopNotifierTest, AllowanceNoticesEvenWithTheWindowInFrontButNotWhenOff) {
    RecordingSink sink;
    bool enabled = true;
    CDesktopNotifier notifier(&sink, [&] { return enabled; }, [] { return true; });
    // The first argument chooses between data in MB and time online in hours, the second is the
    // percentage reached and the third the size of the plan. At 100 the wording changes from a
    // share reached to a plan used up.
    notifier.OnAllowance(true, 80, 500);
    notifier.OnAllowance(true, 100, 500);
    notifier.OnAllowance(false, 80, 30);
    notifier.OnAllowance(false, 100, 30);
    // The number and the actions are left at their defaults.
    const std::vector<DesktopNotice> expected = {
        {"流量提醒", "本计费周期已用流量达到套餐 500 MB 的 80%", NoticeSubject::Allowance},
        {"流量提醒", "本计费周期的流量套餐 500 MB 已用完", NoticeSubject::Allowance},
        {"上网时间提醒", "本计费周期的上网时间达到套餐 30 小时的 80%", NoticeSubject::Allowance},
        {"上网时间提醒", "本计费周期的上网时间套餐 30 小时已用完", NoticeSubject::Allowance},
    };
    EXPECT_EQ(sink.shown, expected);
    // Switching off silences even these, so the count stays at 4.
    enabled = false;
    notifier.OnAllowance(true, 100, 500);
    EXPECT_EQ(sink.shown.size(), expected.size());
}

} // namespace
} // namespace nb
