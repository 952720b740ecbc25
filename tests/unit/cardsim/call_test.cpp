// Voice calls and the lines the card sends unprompted.
#include "card_fixture.h"

#include <thread>

namespace nb::cardsim::test {
namespace {

const std::string kBegin = "\r\nVOICE CALL : BEGIN\r\n";
const std::string kEndPrefix = "\r\nVOICE CALL : END : ";

// The END line's six characters: the call's length in seconds.
int endSeconds(const std::string& line) {
    // 21 bytes of prefix, six digits and CR LF make 29. These checks do not stop the test, so a
    // malformed line is reported and the conversion still runs.
    EXPECT_EQ(line.size(), 29u);
    EXPECT_EQ(line.substr(0, 21), kEndPrefix);
    EXPECT_EQ(line.substr(27), "\r\n");
    std::string digits = line.substr(21, 6);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    return std::atoi(digits.c_str());
}

using Calls = CardTest;

// Pins the positions of the words, so a change to the two constants above that moved them would
// show here first. BEGIN and END both start at offset 15, which is where the two lines first
// differ.
TEST_F(Calls, LinesHaveTheOffsetsTheParsersUse) {
    ASSERT_EQ(kBegin.size(), 22u);
    EXPECT_EQ(kBegin.substr(2, 5), "VOICE");
    EXPECT_EQ(kBegin.substr(8, 4), "CALL");
    EXPECT_EQ(kBegin.substr(15, 5), "BEGIN");
    EXPECT_EQ(kEndPrefix.substr(15, 3), "END");
}

TEST_F(Calls, DialledCallBeginsWhenTheFarEndAnswersAndEndsWithItsLength) {
    EXPECT_EQ(Ask("at+cdv13800138000", kOk), kOk);
    EXPECT_EQ(Ask("at+cdv10086", kError), kError);  // one call at a time
    ASSERT_EQ(card_.Control("answer"), "OK");
    EXPECT_EQ(port_->Read(kBegin.size()), kBegin);
    EXPECT_EQ(Ask("AT+DTMF=10", kOk), kOk);
    // Just over a second, so the length in whole seconds is at least 1. The check below sets no
    // upper limit, since a slow machine may take longer.
    std::this_thread::sleep_for(1100ms);
    ASSERT_EQ(card_.Control("end"), "OK");
    EXPECT_GE(endSeconds(port_->Read(29)), 1);
    EXPECT_EQ(card_.Control("end"), "ERROR no call");
    EXPECT_EQ(card_.Control("answer"), "ERROR no call is being dialled");
}

TEST_F(Calls, HangingUpBeforeTheAnswerEndsAZeroLengthCall) {
    EXPECT_EQ(Ask("at+cdv*99#", kOk), kOk);
    // The OK and the END line are read as one block of 6 + 29 bytes, which also fixes their order.
    // The call was never answered, so its length is zero even though it was dialled.
    std::string reply = port_->Ask("AT+CHV", kOk.size() + 29);
    EXPECT_EQ(reply.substr(0, kOk.size()), kOk);
    EXPECT_EQ(endSeconds(reply.substr(kOk.size())), 0);
    EXPECT_EQ(Ask("AT+CHV", kOk), kOk);  // nothing left to end
}

TEST_F(Calls, AutoAnswerPutsBeginRightAfterTheOk) {
    ASSERT_EQ(card_.Control("autoanswer on"), "OK");
    // Both lines are expected as one string, so BEGIN must follow the OK with nothing between
    // them.
    EXPECT_EQ(Ask("at+cdv13800138000", kOk + kBegin), kOk + kBegin);
    std::string reply = port_->Ask("AT+CHV", kOk.size() + 29);
    EXPECT_EQ(reply.substr(0, kOk.size()), kOk);
    EXPECT_EQ(endSeconds(reply.substr(kOk.size())), 0);
}

TEST_F(Calls, AnsweringARingingCall) {
    ASSERT_EQ(card_.Control("ring 13800138000"), "OK");
    // Clears the RING and caller-id lines, which would otherwise be read as the start of the next
    // answer.
    port_->ReadQuiet(100ms);
    EXPECT_EQ(Ask("AT$QCCAV", kOk + kBegin), kOk + kBegin);
    EXPECT_EQ(card_.Control("state").find("call=up") != std::string::npos, true);
    ASSERT_EQ(card_.Control("end"), "OK");
    EXPECT_EQ(endSeconds(port_->Read(29)), 0);
}

TEST_F(Calls, DialRefusesNumbersThatCannotBeDialled) {
    // An empty number, a quote inside, a blank inside, and one of 33 digits.
    for (const char* number : {"", "138\"00", "12 34", "123456789012345678901234567890123"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Ask(std::string("at+cdv") + number, kError), kError);
    }
}

TEST_F(Calls, UnpromptedLinesAreTheDialectsBytes) {
    const std::pair<std::string, std::string> rows[] = {
        {"ring 13800138000", "\r\nRING\r\n\r\nCNI: 13800138000\r\n"},
        {"ring", "\r\nRING\r\n\r\nCNI: \r\n"},
        {"missed", "\r\nMISSED_CALL : 1\r\n"},
        {"sms 10086 hello there", "\r\nSMSR\r\n"},
    };
    for (const auto& [control, bytes] : rows) {
        SCOPED_TRACE(control);
        ASSERT_EQ(card_.Control(control), "OK");
        // Reads exactly as many bytes as expected, so anything extra stays on the port and shows
        // up in the next row or in the quiet check at the end.
        EXPECT_EQ(port_->Read(bytes.size()), bytes);
    }
    EXPECT_EQ(port_->ReadQuiet(100ms), "");
    // Only the sms row stores a message; the missed call leaves none.
    EXPECT_EQ(card_.StoredCount(), 1);
}

} // namespace
} // namespace nb::cardsim::test
