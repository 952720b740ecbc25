/*
 * Checks the parsers for the card's signal, volume and lock-state answers, and the arithmetic that
 * turns signal readings into bars and a history. Each parser is fed raw reply bytes and reports
 * success as a bool, with the value in an output argument. Tables of named cases cover echoed
 * commands, other lines mixed in and replies that are not complete yet.
 */
#include "bytes.h"
#include "core/card/signal_history.h"
#include "core/card/status_replies.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

struct CsqCase {
    const char* name;
    std::string_view bytes;
    bool parsed;
    std::string value;
};

class CsqAnswer : public testing::TestWithParam<CsqCase> {};

TEST_P(CsqAnswer, ValueTextBeforeTheComma) {
    const auto& c = GetParam();
    Snapshot s(c.bytes);
    // A marker value shows that a rejected reply leaves the output argument as it was.
    std::string value = "untouched";
    EXPECT_EQ(ParseCsqAnswer(s.data(), s.size(), value), c.parsed);
    EXPECT_EQ(value, c.parsed ? c.value : "untouched");
}

// A reply counts only once its OK line has ended with CR LF. The value is the text between the
// header and the comma, and the comma is looked for only before the OK: a reply without one still
// parses, with an empty value, even if a later line has a comma.
INSTANTIATE_TEST_SUITE_P(
    Replies, CsqAnswer,
    testing::Values(
        CsqCase{"full", "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n", true, "31"},
        CsqCase{"no_signal", "\r\n+CSQ: 99,99\r\n\r\nOK\r\n", true, "99"},
        CsqCase{"no_comma", "\r\n+CSQ: 17\r\n\r\nOK\r\n", true, ""},
        CsqCase{"comma_only_after_the_ok", "\r\n+CSQ: 17\r\n\r\nOK\r\n\r\n+CSQ: 9, 99\r\n", true, ""},
        CsqCase{"echo_first", "AT+CSQ?\r\r\n+CSQ: 12, 99\r\n\r\nOK\r\n", true, "12"},
        CsqCase{"other_answer_first", "\r\n+VOL: 2\r\n\r\nOK\r\n\r\n+CSQ: 5, 99\r\n\r\nOK\r\n", true, "5"},
        CsqCase{"ring_inside", "\r\n+CSQ: 20, 99\r\n\r\nRING\r\n\r\nOK\r\n", true, "20"},
        CsqCase{"ok_not_complete", "\r\n+CSQ: 31, 99\r\n\r\nOK\r", false, ""},
        CsqCase{"header_only", "\r\n+CSQ: ", false, ""},
        CsqCase{"no_blank_after_colon", "\r\n+CSQ:31, 99\r\n\r\nOK\r\n", false, ""},
        CsqCase{"empty", "", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsqAnswer, ValueTextIsCappedAt127Bytes) {
    // 300 digits before the comma: the parse succeeds and the value is cut rather than refused.
    const std::string reply = "\r\n+CSQ: " + std::string(300, '7') + ",9\r\n\r\nOK\r\n";
    Snapshot s(reply);
    std::string value;
    ASSERT_TRUE(ParseCsqAnswer(s.data(), s.size(), value));
    EXPECT_EQ(value.size(), 127u);
}

TEST(SignalReading, LeadingDigitsCount) {
    EXPECT_EQ(SignalReading("31"), 31);
    EXPECT_EQ(SignalReading(""), 0);
    EXPECT_EQ(SignalReading("16x"), 16);
    EXPECT_EQ(SignalReading(" 7"), 7);
    // A number too large for an int stops at one thousand million instead of overflowing.
    EXPECT_EQ(SignalReading("99999999999999"), 1000000000);
}

struct VolCase {
    const char* name;
    std::string_view bytes;
    bool parsed;
    int volume;
};

class VolAnswer : public testing::TestWithParam<VolCase> {};

TEST_P(VolAnswer, Level) {
    const auto& c = GetParam();
    Snapshot s(c.bytes);
    int volume = -7;
    EXPECT_EQ(ParseVolAnswer(s.data(), s.size(), volume), c.parsed);
    EXPECT_EQ(volume, c.parsed ? c.volume : -7);
}

// The header must follow a line break, so a reply that starts with it is refused. A value without
// digits is still a parsed answer, with level 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, VolAnswer,
    testing::Values(VolCase{"level_2", "\r\n+VOL: 2\r\n\r\nOK\r\n", true, 2},
                    VolCase{"level_4_echo", "AT+VOL?\r\r\n+VOL: 4\r\n\r\nOK\r\n", true, 4},
                    VolCase{"ok_without_trailer", "\r\n+VOL: 2\r\n\r\nOK", false, 0},
                    VolCase{"header_at_start", "+VOL: 2\r\n\r\nOK\r\n", false, 0},
                    VolCase{"garbage_value", "\r\n+VOL: x\r\n\r\nOK\r\n", true, 0},
                    VolCase{"csq_only", "\r\n+CSQ: 31, 99\r\n\r\nOK\r\n", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RlockCase {
    const char* name;
    std::string_view bytes;
    bool parsed;
    std::string text;
};

class RlockAnswer : public testing::TestWithParam<RlockCase> {};

TEST_P(RlockAnswer, StateText) {
    const auto& c = GetParam();
    Snapshot s(c.bytes);
    std::string text = "untouched";
    EXPECT_EQ(ParseRlockAnswer(s.data(), s.size(), text), c.parsed);
    EXPECT_EQ(text, c.parsed ? c.text : "untouched");
}

// The text keeps its own line's CR LF but not the OK that follows.
INSTANTIATE_TEST_SUITE_P(
    Replies, RlockAnswer,
    testing::Values(
        RlockCase{"nolock", "\r\n+RLOCK: NOLOCK, RUIM is unlocked\r\n\r\nOK\r\n", true, "NOLOCK, RUIM is unlocked\r\n"},
        RlockCase{"pin", "\r\n+RLOCK: PIN, RUIM had locked. Please input 4-digit PIN\r\n\r\nOK\r\n", true,
                  "PIN, RUIM had locked. Please input 4-digit PIN\r\n"},
        RlockCase{"incomplete", "\r\n+RLOCK: NOLOCK, RUIM is unlocked\r\n", false, ""},
        // The PIN commands' answers have no blank after the colon.
        RlockCase{"pin_answer", "\r\n+RLOCK:1,PASS,0x9000\r\n\r\nOK\r\n", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignalBars, ByReading) {
    // The table agrees with reading * 8 / 31 rounded down: 30 gives 240 / 31, so 7, and 4 gives 32
    // / 31, so 1. The reading 99 means no signal and shows no bars.
    const std::pair<int, int> table[] = {{99, 0}, {31, 8}, {30, 7}, {28, 7}, {16, 4}, {4, 1}, {3, 0}, {0, 0}};
    for (auto [reading, bars] : table) EXPECT_EQ(SignalBars(reading), bars) << reading;
}

TEST(SignalHistory, ShiftsNewestLastAndStoresNoSignalAsZero) {
    SignalHistory h;
    h.Fill(40);
    EXPECT_EQ(h.recent10.front(), 31);  // the minimum is clamped
    h.Add(20);
    // The filled minimum does not enter the weighting: 5 * 20 / 10 is 10.
    EXPECT_EQ(h.Weighted(), 10);  // one reading r: 5r / 10
    h.Add(99);
    h.Add(7);
    EXPECT_EQ(h.recent10[7], 20);
    EXPECT_EQ(h.recent10[8], 0);
    EXPECT_EQ(h.recent10[9], 7);
    EXPECT_EQ((std::array{20, 0, 7}), h.recent3);
    // The newest reading weighs most: 35 + 0 + 40 is 75, and integer division gives 7.
    EXPECT_EQ(h.Weighted(), (5 * 7 + 3 * 0 + 2 * 20) / 10);
}

} // namespace
} // namespace nb
