// One form for every time the lists show, and volumes a reader takes in.
#include "gui/lists/shown_values.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace nb::test {
namespace {

const QLocale kChinese(QLocale::Chinese, QLocale::China);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(ShownValuesTest, EveryStoredTimeFormShowsAsTheLocalesShortDateAndTime) {
    for (const QLocale& locale : {kChinese, kEnglish}) {
        const QString expected =
            locale.toString(QDateTime(QDate(2003, 9, 29), QTime(14, 5, 7)), QLocale::ShortFormat);
        EXPECT_EQ(ShownTime("03-09-29,14:05:07", locale), expected);
        EXPECT_EQ(ShownTime("2003:09:29,14:05:07", locale), expected);
        EXPECT_EQ(ShownTime("2003-09-29,14:05", locale), expected);
    }
    EXPECT_EQ(ShownTime("2003-09-29,14:05", kEnglish), QStringLiteral("9/29/03 2:05 PM"));
    // Text that is no time of ours stays as it was stored.
    EXPECT_EQ(ShownTime("昨天", kChinese), QStringLiteral("昨天"));
    EXPECT_EQ(ShownTime("", kChinese), QString());
}

TEST(ShownValuesTest, VolumesInKilobytesThenMegabytesWithTheLocalesGrouping) {
    const struct { std::int32_t bytes; const char* english; } cases[] = {
        {0, "0 KB"},
        {1, "1 KB"},            // a few bytes are not nothing
        {1024, "1 KB"},
        {1025, "2 KB"},
        {1048575, "1,024 KB"},
        {1048576, "1.0 MB"},
        {2234568, "2.1 MB"},
        {2147483647, "2,048.0 MB"},
        {-1, "4,096.0 MB"},     // a count past the signed range
    };
    for (const auto& c : cases) EXPECT_EQ(ShownVolume(c.bytes, kEnglish), QString::fromUtf8(c.english)) << c.bytes;
    EXPECT_EQ(ShownVolume(1048575, kChinese), QStringLiteral("1,024 KB"));
}

} // namespace
} // namespace nb::test
