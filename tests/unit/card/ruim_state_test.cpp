/*
 * Checks how the text and return code of a RUIM query become a state code and an optional status
 * message, one table row per answer.
 */
#include "core/card/ruim_check.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(ClassifyRuimState, EveryStateText) {
    struct Case {
        QueryResult query;
        int result;
        std::optional<std::string> text;
    };
    // The text counts only when the code is 1: an unlocked answer with code -1 is still
    // unavailable. Some texts contain another state's keyword (NOLOCK holds LOCK, the READY line
    // holds PIN), so a plain search for a word would misfile them.
    const Case table[] = {
        {{"NOLOCK, RUIM is unlocked\r\n", 1}, kRuimUsable, std::nullopt},
        {{"READY, PIN had verified", 1}, kRuimUsable, std::nullopt},
        {{"NORUIM, RUIM is not present\r\n", 1}, kRuimUnavailable, "未检查到RUIM卡！"},
        {{"PIN, RUIM had locked. Please input 4-digit PIN\r\n", 1}, kRuimLocked, "RUIM卡已被锁定！"},
        {{"PUK, RUIM had locked. Please input 8-digit PUK", 1}, kRuimLocked, "RUIM卡已被锁定！"},
        {{"LOCK, RUIM had permanently locked", 1}, kRuimLocked, "RUIM卡已被锁定！"},
        {{"SOMETHING, else", 1}, kRuimUnrecognised, "不能识别的RUIM卡！"},
        {{"", 1}, kRuimUnrecognised, "不能识别的RUIM卡！"},
        {{"", -2}, kRuimUnavailable, "RUIM卡不可用！"},
        {{"NOLOCK, RUIM is unlocked", -1}, kRuimUnavailable, "RUIM卡不可用！"},
        {{"", 0}, kRuimUnavailable, "RUIM卡不可用！"},
        // An unsolicited line inside the answer does not hide the state.
        {{"NOLOCK, RUIM is unlocked\r\n\r\nRING\r\n", 1}, kRuimUsable, std::nullopt},
    };
    for (const auto& c : table) {
        const RuimCheck r = ClassifyRuimState(c.query);
        EXPECT_EQ(r.result, c.result) << c.query.text;
        EXPECT_EQ(r.statusText, c.text) << c.query.text;
    }
}

} // namespace
} // namespace nb
