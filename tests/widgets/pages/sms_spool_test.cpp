// The spool of received messages on its own: rows that survive any text,
// order kept across a failing store, lines it cannot read left alone, and
// no symlink followed.
#include "services/sms_spool.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

ContactRecord Row(const std::string& number, const std::string& text, const std::string& name = "") {
    ContactRecord r;
    r.MobilePhone = number;
    r.FirstName = name;
    r.Notes = text;
    r.SmsTime = "2003-09-29,14:05";
    return r;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SpoolTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    CSmsSpool spool{dir.path().toStdString()};
};

TEST_F(SpoolTest, AnyTextComesBackAsItWasOneLineEach) {
    const std::vector<ContactRecord> rows = {
        Row("10086", "line one\nline two\r\n", "张 伟"),
        Row("10010", "tab\there, backslash \\ and \\n literally"),
        Row("1", ""),
    };
    for (const auto& r : rows) ASSERT_TRUE(spool.Keep(r));
    const std::string bytes = ReadFile(spool.Path());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);
    EXPECT_EQ(spool.Waiting(), rows);
    struct stat st {};
    ASSERT_EQ(stat(spool.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SpoolTest, FlushStoresOldestFirstAndStopsAtTheFirstFailure) {
    for (const char* n : {"1", "2", "3"}) ASSERT_TRUE(spool.Keep(Row(n, "t")));
    std::vector<std::string> stored;
    int allowed = 1;
    const auto store = [&](const ContactRecord& r) {
        if (allowed-- <= 0) return false;
        stored.push_back(r.MobilePhone);
        return true;
    };
    CSmsSpool::Result result = spool.Flush(store);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.waiting, 2);
    EXPECT_EQ(stored, std::vector<std::string>{"1"});
    ASSERT_EQ(spool.Waiting().size(), 2u);
    EXPECT_EQ(spool.Waiting()[0].MobilePhone, "2");

    allowed = 10;
    result = spool.Flush(store);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.waiting, 0);
    EXPECT_EQ(stored, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_NE(access(spool.Path().c_str(), F_OK), 0);
}

TEST_F(SpoolTest, LinesItCannotReadStayInTheFile) {
    {
        std::ofstream out(spool.Path(), std::ios::binary);
        out << "garbage without fields\n" << CSmsSpool::ToLine(Row("5", "ok")) << "\nbad\\q\tx\ty\tz";
    }
    ASSERT_TRUE(spool.Keep(Row("6", "after a cut line")));
    std::vector<std::string> stored;
    const auto result = spool.Flush([&](const ContactRecord& r) {
        stored.push_back(r.MobilePhone);
        return true;
    });
    EXPECT_EQ(stored, (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(result.waiting, 0);
    EXPECT_EQ(ReadFile(spool.Path()), "garbage without fields\nbad\\q\tx\ty\tz\n");
}

TEST_F(SpoolTest, ASymlinkInItsPlaceIsNeverFollowed) {
    const std::string target = dir.filePath("elsewhere").toStdString();
    { std::ofstream(target) << "precious\n"; }
    ASSERT_EQ(symlink(target.c_str(), spool.Path().c_str()), 0);
    EXPECT_FALSE(spool.Keep(Row("1", "x")));
    EXPECT_TRUE(spool.Waiting().empty());
    EXPECT_EQ(spool.Flush([](const ContactRecord&) { return true; }).stored, 0);
    EXPECT_EQ(ReadFile(target), "precious\n");
}

TEST(SpoolLine, MalformedLinesAreRefused) {
    ContactRecord r;
    for (const char* line : {"", "a\tb\tc", "a\tb\tc\td\te", "a\tb\tc\td\\", "a\tb\tc\t\\x"})
        EXPECT_FALSE(CSmsSpool::FromLine(line, r)) << line;
    EXPECT_TRUE(CSmsSpool::FromLine("a\tb\tc\t", r));
}

} // namespace
} // namespace nb
