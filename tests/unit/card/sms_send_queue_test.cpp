/*
 * Drives the send queue by hand: a plan of recipients and message parts is laid out, then each
 * step reads the current part and reports its result through Finish, which moves the queue on. The
 * tests check the order of parts, the outcome kept for each recipient, and how a cancel or a new
 * plan changes the end state.
 */
#include "core/card/sms_send_queue.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

std::vector<std::string> Sent(CSmsSendQueue& q, const std::vector<bool>& results) {
    std::vector<std::string> tried;
    for (bool sent : results) {
        // A failed part shortens the run, so fewer parts may be tried than results supplied.
        if (!q.Running()) break;
        tried.push_back(q.Current().number + " " + q.Current().text);
        q.Finish(sent, sent ? "ok" : "failed");
    }
    return tried;
}

TEST(SmsSendQueueTest, EachRecipientGetsEveryPartInTurnAndItsOwnOutcome) {
    CSmsSendQueue q;
    q.Plan({"111", "222", "333"}, {"(1/2)a", "(2/2)b"});
    EXPECT_EQ(q.Count(), 6u);
    // The first part to 222 fails: its second part is not tried.
    EXPECT_EQ(Sent(q, {true, true, false, true, true, true}),
              (std::vector<std::string>{"111 (1/2)a", "111 (2/2)b", "222 (1/2)a", "333 (1/2)a", "333 (2/2)b"}));
    EXPECT_FALSE(q.Running());
    const auto& o = q.Outcomes();
    ASSERT_EQ(o.size(), 3u);
    EXPECT_TRUE(o[0].sent);
    EXPECT_FALSE(o[1].sent);
    EXPECT_EQ(o[1].status, "failed");
    EXPECT_TRUE(o[2].sent);
    EXPECT_FALSE(q.AllSent());
}

TEST(SmsSendQueueTest, ACancelEndsTheQueueAfterThePartOnTheLine) {
    CSmsSendQueue q;
    q.Plan({"111", "222"}, {"x"});
    ASSERT_TRUE(q.Running());
    EXPECT_TRUE(q.First());
    // The part to 111 is still current here, so its result counts; 222 is never tried.
    q.Cancel();
    EXPECT_FALSE(q.Finish(true, "ok"));
    EXPECT_FALSE(q.Running());
    EXPECT_TRUE(q.Outcomes()[0].sent);
    EXPECT_TRUE(q.Outcomes()[1].status.empty());
    EXPECT_FALSE(q.AllSent());

    q.Plan({"111"}, {"x"});
    EXPECT_FALSE(q.Cancelled());
    q.Finish(true, "ok");
    EXPECT_TRUE(q.AllSent());
    q.Plan({}, {"x"});
    EXPECT_FALSE(q.Running());
    EXPECT_FALSE(q.AllSent());
}

} // namespace
} // namespace nb
