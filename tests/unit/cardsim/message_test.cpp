// Messages on the RUIM (the record at+smsr hands over) and the block the
// program writes after AT+SMSG=1.
#include "card_fixture.h"

#include <thread>

namespace nb::cardsim::test {
namespace {

using namespace std::string_literals;


// Sender 13800138000, 2003-09-29 14:05, UCS-2 text U+4F60 U+597D.
const std::string kExampleRecord =
    "\x07\x04"
    "\x2C\x00\x02\x0B" "13800138000"
    "\x2C\x00\x10\x02\x00\x34"
    "\x2C\x00\x20\x0C" "200309291405"
    "\x2C\x00\x08\x04\x4F\x60\x59\x7D"
    "\x0D\x0A\x4F\x4B\x0D\x0A"s;

std::string count(int n) { return "\r\n+SMSC: " + std::to_string(n) + "\r\n\r\nOK\r\n"; }

// The block as the program builds it: BEL, L, number and blanks, UTF-16BE, 0.
std::string block(const std::string& number, const std::string& utf16be) {
    // L counts what follows it: 26 bytes of number field, the text and the closing zero. A 12-byte
    // text gives 39, in a block of 41 bytes.
    std::string b = "\x07"s + static_cast<char>(27 + utf16be.size());
    // The number may have at most 26 characters; with more, the unsigned subtraction wraps and the
    // string constructor throws.
    b += number + std::string(26 - number.size(), ' ');
    b += utf16be;
    b += '\0';
    return b;
}

// Cuts the bytes into tens with 20 ms after each, so a block of 41 bytes goes out as four tens and
// a single byte and the card has to put it together.
void writeInPieces(SlavePort& port, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += 10) {
        port.Write(bytes.substr(at, 10));
        std::this_thread::sleep_for(20ms);
    }
}

using Messages = CardTest;

// Reading takes the message off the card: the count falls from 1 to 0 and a second at+smsr gets
// ERROR. The '4' given to Store comes back as the byte 34 in the record's second field.
TEST_F(Messages, RecordIsTheDialectsExampleAndLeavesTheRuim) {
    ASSERT_TRUE(card_.Store({"13800138000", "你好", "200309291405", '4', ""}));
    EXPECT_EQ(Ask("at+smsc?", count(1)), count(1));
    EXPECT_EQ(Ask("at+smsr", kExampleRecord), kExampleRecord);
    EXPECT_EQ(Ask("AT+SMSC?", count(0)), count(0));
    EXPECT_EQ(Ask("at+smsr", "\r\nERROR\r\n"), "\r\nERROR\r\n");
}

TEST_F(Messages, BurstRidesOnTheNextReplyToItsCommandOnce) {
    ASSERT_TRUE(card_.Store({"13800138000", "你好", "200309291405", '4', ""}));
    ASSERT_TRUE(card_.Store({"13800138000", "你好", "200309291405", '4', ""}));
    EXPECT_EQ(card_.Control("burst AT+SMSR"), "ERROR burst needs a command and pairs of hex digits");
    // The hex spells CR LF, RING, CR LF, CR LF, the tail added to withRing below. It is armed for
    // AT+SMSR and set off by at+smsr, so the case of the command does not matter.
    ASSERT_EQ(card_.Control("burst AT+SMSR 0d0a52494e470d0a0d0a"), "OK");
    EXPECT_EQ(Ask("at+smsc?", count(2)), count(2));  // another command: nothing rides on it
    const std::string withRing = kExampleRecord + "\r\nRING\r\n\r\n";
    EXPECT_EQ(Ask("at+smsr", withRing), withRing);
    // The second message comes without the tail, since the burst was used up by the first; the
    // quiet read after it shows that nothing was sent late.
    EXPECT_EQ(Ask("at+smsr", kExampleRecord), kExampleRecord);
    EXPECT_EQ(port_->ReadQuiet(100ms), "");
}

TEST_F(Messages, OldestComesFirst) {
    ASSERT_TRUE(card_.Store({"10086", "first", "200309291405", '4', ""}));
    ASSERT_TRUE(card_.Store({"10010", "second", "200309291406", '4', ""}));
    EXPECT_EQ(card_.Control("count"), "OK 2");
    // Five ASCII letters become ten bytes, hence the length 0A. The literal is broken before "f"
    // because \x00f would be read as one escape, and the s suffix keeps the zero bytes from ending
    // the string.
    const std::string first = "\x07\x04\x2C\x00\x02\x05" "10086" "\x2C\x00\x10\x02\x00\x34\x2C\x00\x20\x0C" "200309291405"
                              "\x2C\x00\x08\x0A\x00" "f\x00i\x00r\x00s\x00t" "\r\nOK\r\n"s;
    EXPECT_EQ(Ask("at+smsr", first), first);
    EXPECT_EQ(card_.StoredCount(), 1);
}

TEST_F(Messages, EightBitMessageIsGbkWithCodingTwo) {
    const std::string notice = "\r\nSMSR\r\n";
    ASSERT_EQ(card_.Control("sms8 13800138000 你好"), "OK");
    EXPECT_EQ(port_->Read(notice.size()), notice);
    // The example's length fits here too: two characters take four bytes in GBK just as in UCS-2.
    std::string record = port_->Ask("at+smsr", kExampleRecord.size());
    // The control command names no time, so the twelve digits of the time stamp are left out of
    // the comparison. They start at 2 + 15 + 6 + 4 = 27 and end before 39, where the text field
    // begins.
    EXPECT_EQ(record.substr(0, 27), "\x07\x04\x2C\x00\x02\x0B" "13800138000" "\x2C\x00\x10\x02\x00\x32\x2C\x00\x20\x0C"s);
    EXPECT_EQ(record.substr(39), "\x2C\x00\x08\x04\xC4\xE3\xBA\xC3\r\nOK\r\n"s);
}

TEST_F(Messages, StoreRefusesWhatARecordCannotHold) {
    StoredMessage raw{"10086", "", "200309291405", '4', "\x4F\x60\x59"};  // an odd body, kept as it is
    EXPECT_TRUE(card_.Store(raw));
    // Each entry breaks one rule and is otherwise well formed: an empty number, one of 14 digits,
    // a text whose 256 bytes exceed what a one-byte length can say, a short or non-digit time, an
    // unknown coding, broken UTF-8.
    const StoredMessage refused[] = {
        {"", "hi", "200309291405", '4', ""},
        {"12345678901234", "hi", "200309291405", '4', ""},
        {"10086", std::string(128, 'x'), "200309291405", '4', ""},  // 256 bytes of UCS-2
        {"10086", "hi", "2003092914", '4', ""},
        {"10086", "hi", "20030929140x", '4', ""},
        {"10086", "hi", "200309291405", 'X', ""},
        {"10086", "\xFF", "200309291405", '4', ""},  // not UTF-8
    };
    for (const StoredMessage& m : refused) {
        SCOPED_TRACE(m.number + " / " + m.timestamp);
        EXPECT_FALSE(card_.Store(m));
    }
    // The one message held is the raw one from above; a refused message leaves nothing behind.
    EXPECT_EQ(card_.StoredCount(), 1);
    // The control command meets the same limit on the number. rfind with position 0 tests how the
    // answer begins.
    EXPECT_EQ(card_.Control("sms 12345678901234 hi").rfind("ERROR", 0), 0u);
}

TEST_F(Messages, ARecordOfAnyBytesIsHandedOverAsItStands) {
    // Hex pairs may stand apart or run together. The last six bytes are CR LF OK CR LF, so the
    // record brings its own ending.
    ASSERT_EQ(card_.Control("record 07 04 2C 00 40 01 FF 0D0A4F4B0D0A"), "OK");
    EXPECT_EQ(card_.Control("count"), "OK 1");
    const std::string bytes = "\x07\x04\x2C\x00\x40\x01\xFF\r\nOK\r\n"s;
    EXPECT_EQ(Ask("at+smsr", bytes), bytes);
    EXPECT_EQ(card_.StoredCount(), 0);
    EXPECT_EQ(card_.Control("record 0"), "ERROR record needs pairs of hex digits");
}

TEST_F(Messages, BlockIsTakenDecodedAndNeverParsedAsCommands) {
    EXPECT_EQ(Ask("AT+FSET=200", "\r\n+FSET:0x200\r\n\r\nOK\r\n"), "\r\n+FSET:0x200\r\n\r\nOK\r\n");
    EXPECT_EQ(Ask("AT+SMSG=1", kOk), kOk);
    // The text holds CR and "AT": a card that read the block as lines would answer.
    const std::string text = "\x4F\x60\x00\x0D\x00\x41\x00\x54\x00\x0D\x59\x7D"s;
    // Six UTF-16 units make 12 bytes, so the block has 41 and is written in five pieces.
    const std::string b = block("13800138000", text);
    ASSERT_EQ(b.size(), 29u + text.size());
    writeInPieces(*port_, b);
    EXPECT_EQ(Ask("at+smss?", "\r\n+SMSS: 1\r\n\r\nOK\r\n"), "\r\n+SMSS: 1\r\n\r\nOK\r\n");
    std::optional<SentMessage> sent = card_.LastSentMessage();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->number, "13800138000");
    EXPECT_EQ(sent->text, "你\rAT\r好");
    EXPECT_EQ(sent->block, b);
    // Three commands and nothing else: no part of the block, not even the "AT" between its two
    // CRs, was taken for a line.
    EXPECT_EQ(card_.ReceivedLines(), (std::vector<std::string>{"AT+FSET=200", "AT+SMSG=1", "at+smss?"}));
}

TEST_F(Messages, StatusPollsSaySendingBeforeTheOutcome) {
    // The first number is the outcome and the second is how many polls say 3 before it. With 2 and
    // 2 the answers run 3, 3, 2, 2, so the outcome also stays for later polls.
    ASSERT_EQ(card_.Control("sendstatus 2 2"), "OK");
    EXPECT_EQ(card_.Control("last-sent"), "ERROR nothing sent");
    EXPECT_EQ(Ask("AT+SMSG=1", kOk), kOk);
    writeInPieces(*port_, block("10086", "\x00\x68\x00\x69"s));
    for (char digit : std::string("3322")) {
        std::string status = "\r\n+SMSS: "s + digit + "\r\n\r\nOK\r\n";
        EXPECT_EQ(Ask("at+smss?", status), status);
    }
    EXPECT_EQ(card_.Control("last-sent"), "OK 10086 hi");
}

TEST_F(Messages, StalledBlockIsDroppedAndCommandsWorkAgain) {
    EXPECT_EQ(Ask("AT+SMSG=1", kOk), kOk);
    // L is 0x21, which promises 33 more bytes, but five digits follow. With BEL and L that makes
    // the 7 bytes named in the log. The digits are a separate literal so that the escape does not
    // swallow them.
    port_->Write("\x07\x21" "10086"s);
    std::size_t from = LogSize();
    EXPECT_TRUE(WaitForLog("--- message block dropped after 7 bytes", from, 10s));
    EXPECT_EQ(Ask("AT", kOk), kOk);
    EXPECT_FALSE(card_.LastSentMessage());
}

// The card is waiting for a block here, yet a line that does not start with BEL gets its normal
// answer, and no message counts as sent.
TEST_F(Messages, CommandInsteadOfABlockIsStillAnswered) {
    EXPECT_EQ(Ask("AT+SMSG=1", kOk), kOk);
    EXPECT_EQ(Ask("AT", kOk), kOk);
    EXPECT_FALSE(card_.LastSentMessage());
}

} // namespace
} // namespace nb::cardsim::test
