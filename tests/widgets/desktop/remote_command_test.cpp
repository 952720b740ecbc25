// The request grammar of the remote: what goes on the wire and comes back,
// and every malformed line refused whole.
#include "core/remote/remote_command.h"
#include "core/remote/remote_status.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(RemoteRequestTest, EveryRequestSurvivesTheWire) {
    const RemoteRequest requests[] = {
        {RemoteVerb::Show, {}, {}},
        {RemoteVerb::Status, {}, {}},
        {RemoteVerb::Connect, {}, {}},
        {RemoteVerb::Disconnect, {}, {}},
        {RemoteVerb::Dial, "*99#", {}},
        {RemoteVerb::Dial, std::string(32, '9'), {}},
        {RemoteVerb::SendSms, "+8613800138000", "hi"},
        // A line break, a backslash before an n, a tab, blanks anywhere.
        {RemoteVerb::SendSms, "10086", "第一行\n第二行 \\n\ttab  end "},
        {RemoteVerb::SendSms, "1", "\r\n\\"},
        // 140 characters of four bytes each: the longest line there is.
        {RemoteVerb::SendSms, std::string(32, '1'), [] {
             // "send-sms " takes 9 bytes, the number 32, a blank 1, the text 140 * 4 = 560 and the
             // line end 1: 603 bytes, which kRemoteLineMax has to allow.
             std::string t;
             for (int i = 0; i < 140; ++i) t += "\xF0\x9F\x98\x80";
             return t;
         }()},
    };
    for (const RemoteRequest& r : requests) {
        const std::string line = FormatRequest(r);
        // The first line feed must be the last byte: a line break inside the text has to travel
        // escaped, or the reader would take it for the end of the request.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_LE(line.size(), kRemoteLineMax);
        EXPECT_EQ(ParseRequest(line), r) << line;
    }
    // The exact bytes are pinned here because a round trip would still pass if FormatRequest and
    // ParseRequest changed in the same way.
    EXPECT_EQ(FormatRequest({RemoteVerb::SendSms, "123", "a\nb"}), "send-sms 123 a\\nb\n");
    EXPECT_EQ(FormatRequest({}), "show\n");
}

TEST(RemoteRequestTest, AnythingElseIsRefused) {
    // 141 characters is one more than a text may have. The next line goes past the bound on the
    // whole line as well: its text alone fills kRemoteLineMax, before the 11 bytes in front and
    // the line end.
    const std::string tooLongText = "send-sms 1 " + std::string(141, 'x') + "\n";
    const std::string overLine = "send-sms 1 " + std::string(kRemoteLineMax, 'x') + "\n";
    // Outside the text blanks count exactly: none in front, none doubled, none left over at the
    // end. The long dial number has 33 digits, one more than the 32 that survive the wire above.
    const char* lines[] = {
        "", "\n", "show", "show\r\n", "SHOW\n", " show\n", "show \n", "show\nshow\n", "status now\n",
        "hello\n", "connect\n\n",
        // numbers
        "dial\n", "dial \n", "dial 12 34\n", "dial 12a\n", "dial -1\n", "dial 123456789012345678901234567890123\n",
        "dial 12;rm\n", "dial 12\t\n",
        // texts
        "send-sms 123\n", "send-sms 123 \n", "send-sms  123 hi\n", "send-sms abc hi\n",
        "send-sms 123 a\\qb\n",   // unknown escape
        "send-sms 123 ends\\\n",  // escape cut off
        "send-sms 123 a\tb\n",    // raw control character
        "send-sms 123 a\rb\n",
        "send-sms 123 \x7f\n",
        "send-sms 123 \xff\xfe\n",          // not UTF-8
        "send-sms 123 \xc0\xaf\n",          // overlong
        "send-sms 123 \xed\xa0\x80\n",      // a surrogate
        "send-sms 123 a\\u0000\n",
    };
    for (const char* line : lines) EXPECT_FALSE(ParseRequest(line)) << line;
    // The length is given because a plain C string would stop at the zero byte; the 15 bytes take
    // in the "b" and the line end after it.
    EXPECT_FALSE(ParseRequest(std::string_view("send-sms 1 a\0b\n", 15)));
    EXPECT_FALSE(ParseRequest(tooLongText));
    EXPECT_FALSE(ParseRequest(overLine));
    // The same line with 140 characters passes, so the refusal of 141 above is due to the length
    // and nothing else.
    EXPECT_TRUE(ParseRequest("send-sms 1 " + std::string(140, 'x') + "\n"));
}

TEST(RemoteRequestTest, ArgumentRules) {
    EXPECT_TRUE(IsRemoteNumber("0123456789*#+"));
    EXPECT_FALSE(IsRemoteNumber(""));
    EXPECT_FALSE(IsRemoteNumber("12 3"));
    EXPECT_FALSE(IsRemoteNumber("１２３"));  // full-width digits
    EXPECT_TRUE(IsRemoteText("你好"));
    EXPECT_TRUE(IsRemoteText(std::string(140, 'a')));
    EXPECT_FALSE(IsRemoteText(""));
    EXPECT_FALSE(IsRemoteText("bell\a"));
    std::string han;
    for (int i = 0; i < 141; ++i) han += "字";
    EXPECT_FALSE(IsRemoteText(han)) << "characters are counted, not bytes";
    // Each of these characters is three bytes of UTF-8, so this takes off exactly one and leaves
    // 140 characters in 420 bytes.
    han.resize(han.size() - 3);
    EXPECT_TRUE(IsRemoteText(han));
}

TEST(RemoteReplyTest, RoundTripAndBadReplies) {
    for (const RemoteReply& r : {RemoteReply{0, "card: ready\nruim: ready\n"}, RemoteReply{1, "设备正忙，请稍后再试\n"},
                                 RemoteReply{1, ""}}) {
        EXPECT_EQ(ParseReply(FormatReply(r)), r);
    }
    // A text without a line end gains one on the wire, which is why the non-empty replies in the
    // round trip above already end in one.
    EXPECT_EQ(FormatReply({1, "no line end"}), "1\nno line end\n");
    // In turn: no code, a code without its line end, a code other than 0 or 1, a blank after the
    // code, no number, a terminal escape character, and bytes that are not UTF-8.
    for (const char* bad : {"", "0", "2\n", "0 \n", "x\nok\n", "0\n\x1b[2J\n", "0\n\xff\n"})
        EXPECT_FALSE(ParseReply(bad)) << bad;
    EXPECT_FALSE(ParseReply("0\n" + std::string(kRemoteReplyMax, 'x')));
}

TEST(RemoteStatusTest, OneLinePerKey) {
    RemoteStatus s;
    s.cardUsable = true;
    s.signal = 23;
    s.activity = 4;
    s.connected = false;
    s.messagesWaiting = 2;
    s.unread = 5;
    EXPECT_EQ(FormatStatus(s), "card: ready\nruim: ready\nsignal: 23/31\nactivity: outgoing-call\n"
                               "connected: no\nmessages-waiting: 2\nunread: 5\n");
    RemoteStatus none;
    // The problem's text takes the place of "ready" on the ruim line, while cardUsable, left at
    // its default, gives "unusable".
    none.cardProblem = "RUIM卡已被锁定！";
    none.signal = 99;
    const std::string text = FormatStatus(none);
    EXPECT_NE(text.find("card: unusable\nruim: RUIM卡已被锁定！\nsignal: none\nactivity: idle\n"), std::string::npos)
        << text;
    // A signal that was not set reads "unknown", which is kept apart from the "none" of a reading
    // of 99.
    EXPECT_NE(FormatStatus(RemoteStatus{}).find("signal: unknown\n"), std::string::npos);
    EXPECT_EQ(ActivityWord(8), "unknown");
}

} // namespace
} // namespace nb
