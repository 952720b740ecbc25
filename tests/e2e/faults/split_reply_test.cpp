// Every reply and every unsolicited line of the card cut into single bytes,
// so each byte boundary is a split: the program's start-up, a locked RUIM's
// PIN and a missed call come out as they do with whole replies.
#include "fault_run.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

cardsim::CardState byteByByte(const char* ruim) {
    cardsim::CardState s;
    s.chunkSize = 1;
    s.ruim = ruim;
    return s;
}

TEST(ByteByByteCard, StartUpPinAndAMissedCallComeOutWhole) {
    FaultRun run(byteByByte("PIN"));
    QProcessEnvironment env;
    env.insert("NB3150_TEST_PIN_ANSWERS", "1234");
    run.app().ShortenRingQuiet();
    run.Start({}, env);
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", 40s)) << run.Trace();
    ASSERT_TRUE(run.app().WaitForCardLine("AT+CSQ?", 10s));
    const std::vector<std::string> expected = {"AT",          "AT+RLOCK?", "AT+RLOCK=0", "AT+RLOCK=1,1234",
                                               "AT+RLOCK=0",  "AT+CTA=0",  "AT+SCT=0",   "AT+FSET=204",
                                               "at+smsc?",    "AT+VOL?",   "AT+CSQ?"};
    const auto heard = run.card().ReceivedLines();
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + std::min(heard.size(), expected.size())),
              expected);
    EXPECT_EQ(run.card().State().ruim, "READY");

    run.app().WaitOutRingQuiet();
    run.card().Control("ring 13800138000");
    ASSERT_TRUE(run.app().WaitForEvent("activity 7", 10s)) << run.Trace();
    run.card().Control("missed");
    ASSERT_TRUE(run.app().WaitForRows("phone_recept_no", 2, 10s)) << run.Trace();
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "phone_recept_no").back(), "13800138000");
    EXPECT_TRUE(run.app().Boxes().empty()) << run.Trace();
}

} // namespace
} // namespace nb::test
