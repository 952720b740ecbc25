/*
 * Checks the parsers that pick one answer out of the bytes received from the card: the count after
 * +SMSC, the status after +SMSS and the mode line of +FSET. The three suites share one case type
 * and one comparison. Each case gives the raw bytes, whether an answer is found, its value and the
 * offset where it ends. Echoes before the answer and unsolicited lines inside it must not disturb
 * the result, while an answer whose OK has not arrived gives no match.
 */
#include "bytes.h"
#include "core/card/sms_replies.h"

#include <gtest/gtest.h>

namespace nb {
namespace {
using test::Snapshot;

// For cases with parsed false, value and end are not compared and merely stand at 0.
struct AnswerCase {
    const char* name;
    std::string_view bytes;
    bool parsed;
    int value;
    int end;
};

// gtest takes the name as part of the test name, so names must be unique within a suite and hold
// only letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; }

void expectAnswer(const AnswerCase& c, const std::optional<ReplyMatch>& m) {
    ASSERT_EQ(m.has_value(), c.parsed);
    if (!m) return;
    EXPECT_EQ(m->value, c.value);
    EXPECT_EQ(m->end, c.end);
}

class SmscAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(SmscAnswer, Count) {
    Snapshot s(GetParam().bytes);
    expectAnswer(GetParam(), ParseSmscAnswer(s.data(), s.size()));
}

// The end lies past the CR LF that follows OK: 10 bytes up to the digit, 2 to close the line and 6
// for the OK line make 18. Without that final LF there is no match yet.
INSTANTIATE_TEST_SUITE_P(
    Replies, SmscAnswer,
    testing::Values(
        AnswerCase{"three", "\r\n+SMSC: 3\r\n\r\nOK\r\n", true, 3, 18},
        AnswerCase{"zero", "\r\n+SMSC: 0\r\n\r\nOK\r\n", true, 0, 18},
        AnswerCase{"two_digits", "\r\n+SMSC: 12\r\n\r\nOK\r\n", true, 12, 19},
        // The echo holds "SMSC" but no "SMSC:"; it is not taken for the count.
        AnswerCase{"upper_case_echo", "AT+SMSC?\r\r\n+SMSC: 3\r\n\r\nOK\r\n", true, 3, 27},
        AnswerCase{"echo_alone", "AT+SMSC?\r\r\n", false, 0, 0},
        AnswerCase{"lower_case_echo", "at+smsc?\r\r\n+SMSC: 5\r\n\r\nOK\r\n", true, 5, 27},
        AnswerCase{"ring_inside", "\r\n+SMSC: 4\r\n\r\nRING\r\n\r\nOK\r\n", true, 4, 26},
        AnswerCase{"ok_missing", "\r\n+SMSC: 3\r\n\r\nO", false, 0, 0},
        AnswerCase{"ok_without_crlf", "\r\n+SMSC: 3\r\n\r\nOK\r", false, 0, 0}),
    caseName);

class SmssAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(SmssAnswer, Status) {
    Snapshot s(GetParam().bytes);
    expectAnswer(GetParam(), ParseSmssAnswer(s.data(), s.size()));
}

// The parser hands the number on as it stands, 0 and 7 included; judging it is left to the caller.
// A complete +SMSC answer is not mistaken for a status.
INSTANTIATE_TEST_SUITE_P(
    Replies, SmssAnswer,
    testing::Values(AnswerCase{"sent", "\r\n+SMSS: 1\r\n\r\nOK\r\n", true, 1, 18},
                    AnswerCase{"failed", "\r\n+SMSS: 2\r\n\r\nOK\r\n", true, 2, 18},
                    AnswerCase{"sending_3", "\r\n+SMSS: 3\r\n\r\nOK\r\n", true, 3, 18},
                    AnswerCase{"sending_4", "\r\n+SMSS: 4\r\n\r\nOK\r\n", true, 4, 18},
                    AnswerCase{"sending_5", "\r\n+SMSS: 5\r\n\r\nOK\r\n", true, 5, 18},
                    AnswerCase{"unsupported", "\r\n+SMSS: 6\r\n\r\nOK\r\n", true, 6, 18},
                    AnswerCase{"zero", "\r\n+SMSS: 0\r\n\r\nOK\r\n", true, 0, 18},
                    AnswerCase{"seven", "\r\n+SMSS: 7\r\n\r\nOK\r\n", true, 7, 18},
                    AnswerCase{"after_echo", "at+smss?\r\r\n+SMSS: 1\r\n\r\nOK\r\n", true, 1, 27},
                    AnswerCase{"missed_call_inside", "\r\n+SMSS: 1\r\n\r\nMISSED_CALL : 1\r\n\r\nOK\r\n", true, 1, 37},
                    AnswerCase{"incomplete", "\r\n+SMSS: 1\r\n\r\nOK", false, 0, 0},
                    AnswerCase{"count_answer", "\r\n+SMSC: 1\r\n\r\nOK\r\n", false, 0, 0}),
    caseName);

class FsetAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(FsetAnswer, ModeAndItsOk) {
    Snapshot s(GetParam().bytes);
    // The mode looked for is passed in as text, and a line with another mode is no match.
    expectAnswer(GetParam(), ParseFsetAnswer(s.data(), s.size(), "0x204"));
}

// A match has the value 0, as the mode is already known. Unlike the two suites above, the end lies
// right behind the letters OK: 13 bytes of mode line, two CR LF pairs and OK make 19, with the
// last CR LF not counted.
INSTANTIATE_TEST_SUITE_P(
    Replies, FsetAnswer,
    testing::Values(AnswerCase{"receive_mode", "\r\n+FSET:0x204\r\n\r\nOK\r\n", true, 0, 19},
                    AnswerCase{"echo_first", "AT+FSET=204\r\r\n+FSET:0x204\r\n\r\nOK\r\n", true, 0, 31},
                    AnswerCase{"send_mode_is_not_it", "\r\n+FSET:0x200\r\n\r\nOK\r\n", false, 0, 0},
                    AnswerCase{"ok_still_missing", "\r\n+FSET:0x204\r\n", false, 0, 0},
                    // An "OK" before the line answers something else.
                    AnswerCase{"stale_ok_before", "\r\nOK\r\n\r\n+FSET:0x204\r\n\r\n", false, 0, 0},
                    AnswerCase{"ring_between", "\r\n+FSET:0x204\r\n\r\nRING\r\n\r\nOK\r\n", true, 0, 27}),
    caseName);

} // namespace
} // namespace nb
