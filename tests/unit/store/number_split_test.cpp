#include "core/store/number_split.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(SplitExtension, AtTheLaterOfTheFirstDashAndTheFirstStar) {
    const struct { const char* text; const char* number; const char* extension; } cases[] = {
        {"123-45", "123", "45"},
        {"12*3", "12", "3"},
        {"12-3*4", "12-3", "4"},   // the exchange number keeps its dash
        {"12*3-4", "12*3", "4"},
        {"1-2-3", "1", "2-3"},     // only the first dash counts
        {"123", "123", ""},
        {"-45", "", "45"},
        {"123-", "123", ""},
        {"", "", ""},
        {"010-8888*1234", "010-8888", "1234"},
    };
    for (const auto& c : cases) {
        const NumberAndExtension split = SplitExtension(c.text);
        EXPECT_EQ(split.number, c.number) << c.text;
        EXPECT_EQ(split.extension, c.extension) << c.text;
    }
}

} // namespace
} // namespace nb
