// When an event becomes a desktop notice, and what it says.
#include "shell/desktop_notifier.h"

#include <gtest/gtest.h>
#include <vector>

namespace nb {
namespace {

class RecordingSink final : public DesktopNoticeSink {
public:
    void Show(const DesktopNotice& notice) override { shown.push_back(notice); }
    std::vector<DesktopNotice> shown;
};

TEST(DesktopNotifierTest, OnlyWhenOnAndTheWindowIsNotInFront) {
    const struct {
        bool enabled, inFront, told;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        RecordingSink sink;
        CDesktopNotifier notifier(&sink, [&] { return c.enabled; }, [&] { return c.inFront; });
        notifier.OnNewMessage(1);
        notifier.OnMissedCall("张三", "13800138000");
        notifier.OnConnectionLost();
        EXPECT_EQ(sink.shown.size(), c.told ? 3u : 0u) << c.enabled << c.inFront;
    }
}

TEST(DesktopNotifierTest, WhatEachNoticeSays) {
    RecordingSink sink;
    bool inFront = false;
    CDesktopNotifier notifier(&sink, [] { return true; }, [&] { return inFront; });
    notifier.OnNewMessage(1);
    notifier.OnNewMessage(3);
    notifier.OnMissedCall("张三", "13800138000");
    notifier.OnMissedCall("", "10086");
    notifier.OnMissedCall("", "");  // a withheld number
    notifier.OnConnectionLost();
    const std::vector<DesktopNotice> expected = {
        {"新短信", "收到一条新短信"},
        {"新短信", "RUIM卡上有 3 条未读短信"},
        {"未接来电", "张三 (13800138000)"},
        {"未接来电", "10086"},
        {"未接来电", "未知号码"},
        {"网络连接已断开", "数据连接意外中断，程序已恢复到正常状态"},
    };
    EXPECT_EQ(sink.shown, expected);

    // The window's state is asked at each event, not once.
    inFront = true;
    notifier.OnConnectionLost();
    EXPECT_EQ(sink.shown.size(), expected.size());
}

} // namespace
} // namespace nb
