// The card's answers, byte for byte, to every command line the program writes.
#include "card_fixture.h"

namespace nb::cardsim::test {
namespace {

using namespace std::string_literals;

// The PIN commands' answers have no blank after the colon, unlike the lock-state answer that
// ruim() builds.
const std::string kPinPass = "\r\n+RLOCK:1,PASS,0x9000\r\n\r\nOK\r\n";
const std::string kPinFail = "\r\n+RLOCK:1,FAIL,0x6983\r\n\r\nOK\r\n";

// The verdict holds the word and its status code together, as in "PASS,0x9000". The PUK count is
// fixed at 10, so a test that changes it has to write the reply out.
std::string attempts(const std::string& verdict, int pin) {
    return "\r\n+RLOCK:0," + verdict + ",PIN REMAIN CNT(" + std::to_string(pin) + "),PUK REMAIN CNT(10)\r\n\r\nOK\r\n";
}

std::string ruim(const std::string& text) { return "\r\n+RLOCK: " + text + "\r\n\r\nOK\r\n"; }

struct Row {
    std::string control;  // applied first, when not empty
    std::string command;
    std::string reply;
};

using Dialect = CardTest;

TEST_F(Dialect, AnswersEveryCommandAsTheDialectWrites) {
    // The rows share one card and run in order, so state carries over: after AT+VOL=3 the next
    // query answers 3, until "volume 0" changes it again. A new row that changes state affects the
    // ones below it.
    const Row rows[] = {
        {"", "AT", kOk},
        {"", "at", kOk},
        {"", "AT+CSQ?", "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n"},
        {"signal 99", "AT+CSQ?", "\r\n+CSQ: 99, 99\r\n\r\nOK\r\n"},
        {"signal 0", "AT+CSQ?", "\r\n+CSQ: 0, 99\r\n\r\nOK\r\n"},
        {"", "AT+VOL?", "\r\n+VOL: 2\r\n\r\nOK\r\n"},
        {"", "AT+VOL=3", kOk},
        {"", "AT+VOL?", "\r\n+VOL: 3\r\n\r\nOK\r\n"},
        {"volume 0", "AT+VOL?", "\r\n+VOL: 0\r\n\r\nOK\r\n"},
        {"", "AT+VOL=5", kError},
        {"", "AT+VOL=", kError},
        {"", "AT+CTA=0", kOk},
        {"", "AT+SCT=0", kOk},
        {"", "AT+FSET=204", "\r\n+FSET:0x204\r\n\r\nOK\r\n"},
        {"", "AT+FSET=200", "\r\n+FSET:0x200\r\n\r\nOK\r\n"},
        {"", "AT+FSET=201", kError},
        {"", "at+smsc?", "\r\n+SMSC: 0\r\n\r\nOK\r\n"},
        {"", "AT+SMSC?", "\r\n+SMSC: 0\r\n\r\nOK\r\n"},
        {"", "at+smsr", kError},
        {"", "at+smss?", "\r\n+SMSS: 1\r\n\r\nOK\r\n"},
        {"sendstatus 6", "at+smss?", "\r\n+SMSS: 6\r\n\r\nOK\r\n"},
        {"", "AT+DTMF=11", kOk},
        {"", "AT+DTMF=1", kOk},
        {"", "AT+DTMF=", kError},
        {"", "AT+CHV", kOk},
        {"", "AT+CSQ", kError},
        {"", "ATZ", kError},
        {"", "AT+RLOCK?", ruim("NOLOCK, RUIM is unlocked")},
        {"ruim READY", "AT+RLOCK?", ruim("READY, PIN had verified")},
        {"ruim NORUIM", "AT+RLOCK?", ruim("NORUIM, RUIM is not present")},
        {"ruim PIN", "AT+RLOCK?", ruim("PIN, RUIM had locked. Please input 4-digit PIN")},
        {"ruim PUK", "AT+RLOCK?", ruim("PUK, RUIM had locked. Please input 8-digit PUK")},
        {"ruim LOCK", "AT+RLOCK?", ruim("LOCK, RUIM had permanently locked")},
        {"", std::string(600, 'A'), kError},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control + " / " + r.command.substr(0, 20));
        // Control answers an empty command with an error, so rows without one must skip the call.
        if (!r.control.empty()) {
            ASSERT_EQ(card_.Control(r.control), "OK");
        }
        EXPECT_EQ(Ask(r.command, r.reply), r.reply);
    }
    // Ask takes only as many bytes as the expected reply has, so surplus output would go unnoticed
    // until this check.
    EXPECT_EQ(port_->ReadQuiet(100ms), "");
}

TEST_F(Dialect, RecordsEveryLineTheProgramWrote) {
    ASSERT_EQ(Ask("AT", kOk), kOk);
    ASSERT_TRUE(port_->Write("AT+CSQ?\r\n\r\n"));  // an empty line is no command
    // The card works on its own thread. Waiting until it has seen the line makes the list compared
    // below complete.
    EXPECT_TRUE(card_.WaitForLine("AT+CSQ?", 5s));
    port_->ReadQuiet(100ms);
    EXPECT_EQ(card_.ReceivedLines(), (std::vector<std::string>{"AT", "AT+CSQ?"}));
    // The line was never sent, so a short limit keeps the wait cheap.
    EXPECT_FALSE(card_.WaitForLine("AT+VOL?", 10ms));
}

TEST_F(Dialect, RightPinUnlocksAndRestoresTheAttempts) {
    // Checks the test's own strings first: 30 and 67 bytes are the full lengths with every line
    // break counted.
    ASSERT_EQ(kPinPass.size(), 30u);
    ASSERT_EQ(attempts("PASS,0x9000", 3).size(), 67u);
    ASSERT_EQ(card_.Control("ruim PIN"), "OK");
    EXPECT_EQ(Ask("AT+RLOCK=0", attempts("PASS,0x9000", 3)), attempts("PASS,0x9000", 3));
    // One wrong PIN takes the count from 3 to 2; the right one below brings it back to 3.
    EXPECT_EQ(Ask("AT+RLOCK=1,0000", kPinFail), kPinFail);
    EXPECT_EQ(Ask("AT+RLOCK=0", attempts("PASS,0x9000", 2)), attempts("PASS,0x9000", 2));
    EXPECT_EQ(Ask("AT+RLOCK=1,1234", kPinPass), kPinPass);
    std::string ready = ruim("READY, PIN had verified");
    EXPECT_EQ(Ask("AT+RLOCK?", ready), ready);
    EXPECT_EQ(Ask("AT+RLOCK=0", attempts("PASS,0x9000", 3)), attempts("PASS,0x9000", 3));
}

TEST_F(Dialect, ThirdWrongPinLeavesOnlyThePuk) {
    ASSERT_EQ(card_.Control("ruim PIN"), "OK");
    ASSERT_EQ(card_.Control("pin 4321"), "OK");
    // A wrong PIN, one of the wrong length and one with letters are all answered alike, and
    // together they use up the three attempts.
    for (const char* wrong : {"1234", "12345", "abcd"}) EXPECT_EQ(Ask("AT+RLOCK=1,"s + wrong, kPinFail), kPinFail);
    std::string none = attempts("FAIL,0x6983", 0);
    EXPECT_EQ(Ask("AT+RLOCK=0", none), none);
    // Sets the PIN count to 0 and the PUK count to 7.
    ASSERT_EQ(card_.Control("attempts 0 7"), "OK");
    std::string puk7 = "\r\n+RLOCK:0,FAIL,0x6983,PIN REMAIN CNT(0),PUK REMAIN CNT(7)\r\n\r\nOK\r\n";
    EXPECT_EQ(Ask("AT+RLOCK=0", puk7), puk7);
    std::string puk = ruim("PUK, RUIM had locked. Please input 8-digit PUK");
    EXPECT_EQ(Ask("AT+RLOCK?", puk), puk);
    EXPECT_EQ(Ask("AT+RLOCK=1,4321", kPinFail), kPinFail);  // the right PIN no longer helps
}

TEST_F(Dialect, EchoSendsTheCommandBackFirst) {
    ASSERT_EQ(card_.Control("echo on"), "OK");
    EXPECT_EQ(Ask("AT", "AT\r" + kOk), "AT\r" + kOk);
    // The echo ends in a single CR and the answer starts with CR LF, hence the doubled CR. A
    // parser has to find the header after it.
    std::string csq = "AT+CSQ?\r\r\n+CSQ: 31, 99\r\n\r\nOK\r\n";
    EXPECT_EQ(Ask("AT+CSQ?", csq), csq);
    ASSERT_EQ(card_.Control("echo off"), "OK");
    EXPECT_EQ(Ask("AT", kOk), kOk);
}

TEST_F(Dialect, ChunkedRepliesArriveInPiecesAndReassemble) {
    ASSERT_EQ(card_.Control("chunk 3 20"), "OK");
    const std::string csq = "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n";
    int before = port_->Reads();
    EXPECT_EQ(Ask("AT+CSQ?", csq), csq);
    // The reply has 22 bytes. Pieces may merge before they are read, so the test asks for at least
    // two reads and not for an exact number.
    EXPECT_GE(port_->Reads() - before, 2);
    ASSERT_EQ(card_.Control("ring 13800138000"), "OK");  // unprompted lines are cut alike
    const std::string ring = "\r\nRING\r\n\r\nCNI: 13800138000\r\n";
    EXPECT_EQ(port_->Read(ring.size()), ring);
}

TEST_F(Dialect, SilentCardHearsButNeverAnswers) {
    ASSERT_EQ(card_.Control("silent on"), "OK");
    ASSERT_TRUE(port_->Write("AT+VOL=4\r\n"));
    // The line is recorded although no answer follows, which proves that the silence is not a lost
    // command.
    EXPECT_TRUE(card_.WaitForLine("AT+VOL=4", 5s));
    EXPECT_EQ(port_->ReadQuiet(200ms), "");
    ASSERT_EQ(card_.Control("silent off"), "OK");
    EXPECT_EQ(Ask("AT", kOk), kOk);
    // The volume keeps its starting value of 2.
    EXPECT_EQ(card_.State().volume, 2);  // what it did not answer, it did not do
}

TEST_F(Dialect, RawBytesAndNoiseGoOutAsAsked) {
    // Blanks between the hex pairs are allowed; the digits make eight bytes.
    ASSERT_EQ(card_.Control("raw 0d0a52494e47 0d0a"), "OK");
    EXPECT_EQ(port_->Read(8), "\r\nRING\r\n");
    ASSERT_EQ(card_.Control("noise 32"), "OK");
    // Only the length can be checked, as the test does not fix the bytes themselves.
    EXPECT_EQ(port_->Read(32).size(), 32u);
    EXPECT_EQ(card_.Control("raw 0g"), "ERROR raw needs pairs of hex digits");
    // Three digits leave a pair incomplete; the line above fails on a character that is no hex
    // digit. Neither may send anything, which the quiet check confirms.
    EXPECT_EQ(card_.Control("raw 0d0"), "ERROR raw needs pairs of hex digits");
    EXPECT_EQ(port_->ReadQuiet(100ms), "");
}

TEST_F(Dialect, ControlRefusesValuesTheCardCannotHave) {
    for (const char* bad : {"signal 32", "signal -1", "signal x", "volume 5", "ruim OPEN", "echo maybe", "chunk -1",
                            "sendstatus 10", "noise 0", "frobnicate", "", "wait"}) {
        SCOPED_TRACE(bad);
        // A match at position 0 means that the answer starts with the error word; its reason is
        // left open.
        EXPECT_EQ(card_.Control(bad).rfind("ERROR ", 0), 0u);
    }
    // Refused values must leave no trace: signal, volume and lock state are still the ones the
    // card started with.
    EXPECT_EQ(card_.State().signal, 31);
    EXPECT_EQ(card_.Control("state").rfind("OK signal=31 volume=2 ruim=NOLOCK", 0), 0u);
}

} // namespace
} // namespace nb::cardsim::test
