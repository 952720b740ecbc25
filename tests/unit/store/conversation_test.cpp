// Conversations over the history tables of a small fixture.
#include "core/store/conversation.h"
#include "core/store/unread_marks.h"
#include "store_fixture.h"

using namespace nb;
using nb::test::StoreFixture;

namespace {

// Fills the history tables row by row and turns a conversation into short strings, so that a test
// can state kind, time, text and order in one comparison.
class ConversationTest : public StoreFixture {
protected:
    // The time is stored as given, in either the long or the two-digit-year form, and the text
    // goes to Notes. A failing ASSERT here leaves just this helper; the calling test runs on.
    void Row(const char* table, const std::string& number, const std::string& time, const std::string& text = "") {
        CDbTable t(dir.Path(), table);
        ContactRecord r = Contact("", number);
        r.SmsTime = time;
        r.Notes = text;
        std::string key;
        ASSERT_EQ(t.AddRecord(r, key), 1);
    }
    // A failed load is recorded as a test failure and then gives an empty list. The message is
    // built just when the check fails, so failure() is not asked of a good result.
    std::vector<std::string> Shown(const std::string& key) {
        const auto items = LoadConversation(dir.Path(), key);
        EXPECT_TRUE(items.ok()) << items.failure().message;
        std::vector<std::string> out;
        if (!items) return out;
        // Indexed by the numeric value of ItemKind, so the words must stay in the order of that
        // enum.
        const char* kinds[] = {"in", "out", "dialled", "answered", "missed"};
        for (const ConversationItem& i : items.value())
            out.push_back(std::string(kinds[static_cast<int>(i.kind)]) + " " + i.sortTime + (i.text.empty() ? "" : " " + i.text));
        return out;
    }
};

// The rows go in out of order and in both time forms. Compared as raw text, "2026-12-01" would
// come before "26-11-30", so the times have to be brought to one form before sorting. All four
// spellings of the number belong to the key 13800138000.
TEST_F(ConversationTest, AThreadHoldsEveryTableInTimeOrderWhateverTheNumbersForm) {
    Row("sms_get", "+8613800138000", "2026-12-01,09:00", "早上好");
    Row("phone_call", "138 0013 8000", "26-12-01,08:59:30");
    Row("sms_send", "13800138000", "2026-12-01,09:01", "你也早");
    Row("phone_recept_yes", "138-0013-8000", "26-12-01,10:15:00");
    Row("phone_recept_no", "13800138000", "26-11-30,23:00:05");
    Row("sms_get", "13900139000", "2026-12-01,09:00", "别的号码");
    EXPECT_EQ(Shown("13800138000"), (std::vector<std::string>{
                                         "missed 2026-11-30,23:00:05",
                                         "dialled 2026-12-01,08:59:30",
                                         "in 2026-12-01,09:00:00 早上好",
                                         "out 2026-12-01,09:01:00 你也早",
                                         "answered 2026-12-01,10:15:00",
                                     }));
    // A number without any rows is a successful load of nothing, not a failure.
    EXPECT_TRUE(Shown("10086").empty());
    EXPECT_TRUE(failures.empty());
}

TEST_F(ConversationTest, ThreadsAreNewestFirstNamedByThePhoneBookWithTheirUnreadCount) {
    // The phone book has the number with +86 and spaces while the thread's key is the bare digits;
    // the name must be found all the same.
    ContactRecord zhang = Contact("三", "", "+86 138 0013 8000");
    zhang.LastName = "张";
    Add(zhang);
    Row("sms_get", "13800138000", "2026-12-01,09:00", "一");
    Row("sms_get", "13800138000", "2026-12-01,09:05", "二");
    Row("phone_call", "10086", "26-12-02,08:00:00");
    Row("sms_send", "13900139000", "2026-11-01,08:00", "旧的");
    // Marks the first received message as read, so of the two items in that thread one remains
    // unread.
    MarkRead(DbPath(), {1});
    const auto loaded = LoadThreads(dir.Path());
    ASSERT_TRUE(loaded.ok()) << loaded.failure().message;
    const std::vector<ConversationThread>& threads = loaded.value();
    ASSERT_EQ(threads.size(), 3u);
    // Order follows the newest item of each thread: 2 December, 1 December, 1 November. A call
    // without text counts just as a message does.
    EXPECT_EQ(threads[0].key, "10086");
    EXPECT_EQ(threads[0].lastKind, ItemKind::Dialled);
    EXPECT_EQ(threads[1].key, "13800138000");
    EXPECT_EQ(threads[1].name, "张 三");
    EXPECT_EQ(threads[1].lastText, "二");
    EXPECT_EQ(threads[1].items, 2);
    EXPECT_EQ(threads[1].unread, 1);
    EXPECT_EQ(threads[2].key, "13900139000");
    EXPECT_TRUE(threads[2].name.empty());
}

TEST_F(ConversationTest, ReceivedPartsWithinTenMinutesAreJoinedOnlyWhenAllCame) {
    // Part 2 arrives before part 1, so the text must be put together by part number and not by
    // arrival. Part 3 comes nine minutes after the first, still within the limit; the later pair
    // is eleven minutes apart and stays separate, as does the part whose partner is missing.
    Row("sms_get", "10086", "2026-12-01,09:00", "(2/3)BBB");
    Row("sms_get", "10086", "2026-12-01,09:00", "(1/3)AAA");
    Row("sms_send", "10086", "2026-12-01,09:02", "(1/2)not joined, sent by us");
    Row("sms_get", "10086", "2026-12-01,09:09", "(3/3)CCC");
    Row("sms_get", "10086", "2026-12-01,12:00", "(1/2)alone");
    Row("sms_get", "10086", "2026-12-01,13:00", "(1/2)late");
    Row("sms_get", "10086", "2026-12-01,13:11", "(2/2)too late");
    EXPECT_EQ(Shown("10086"), (std::vector<std::string>{
                                   "in 2026-12-01,09:00:00 AAABBBCCC",
                                   "out 2026-12-01,09:02:00 (1/2)not joined, sent by us",
                                   "in 2026-12-01,12:00:00 (1/2)alone",
                                   "in 2026-12-01,13:00:00 (1/2)late",
                                   "in 2026-12-01,13:11:00 (2/2)too late",
                               }));
    const auto items = LoadConversation(dir.Path(), "10086");
    ASSERT_TRUE(items.ok());
    // Row keys follow the order of the parts: part 1 was stored second, part 2 first. The part we
    // sent is in another table and does not use up a key here.
    EXPECT_EQ(items.value()[0].keys, (std::vector<long long>{2, 1, 3}));
    // The rows stay as they came.
    EXPECT_EQ(RawText("SELECT Notes FROM sms_get WHERE ContactId = 2"), "(1/3)AAA");
}

TEST_F(ConversationTest, SearchFindsTheThreadsOfAText) {
    Row("sms_get", "13800138000", "2026-12-01,09:00", "明天下午开会");
    Row("sms_send", "13900139000", "2026-12-01,09:00", "下午开会吗");
    Row("sms_send", "10086", "2026-12-01,09:00", "查话费");
    // Looks through both received and sent messages and gives thread keys, not single messages.
    const auto found = SearchThreads(dir.Path(), "下午开会");
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value(), (std::vector<std::string>{"13800138000", "13900139000"}));
    const auto shortQuery = SearchThreads(dir.Path(), "开会");
    ASSERT_TRUE(shortQuery.ok());
    EXPECT_TRUE(shortQuery.value().empty());  // two characters: the window's own match of names and numbers
}

// A folder the store cannot open: each read says so in the store's words
// instead of giving an empty list as if there were no messages.
TEST_F(ConversationTest, AStoreThatCannotBeOpenedGivesItsWords) {
    const std::string missing = dir.File("no-such-folder");
    const auto threads = LoadThreads(missing);
    const auto items = LoadConversation(missing, "10086");
    const auto found = SearchThreads(missing, "下午开会");
    // Failures are gathered as pointers into the three results above, which outlive the loop. A
    // read that wrongly succeeded puts in a null pointer, which the first check catches.
    for (const Failure* failure : {threads.ok() ? nullptr : &threads.failure(), items.ok() ? nullptr : &items.failure(),
                                   found.ok() ? nullptr : &found.failure()}) {
        ASSERT_NE(failure, nullptr);
        EXPECT_NE(failure->message.find("unable to open"), std::string::npos) << failure->message;
    }
}

// A two-digit year gets "20" in front and missing seconds become ":00". Text that is not a time
// comes back unchanged, so it can still be sorted and shown.
TEST(SortableTimeTest, BothStoredFormsOrderTogether) {
    EXPECT_EQ(SortableTime("03-09-29,14:05:07"), "2003-09-29,14:05:07");
    EXPECT_EQ(SortableTime("2003-09-29,14:05"), "2003-09-29,14:05:00");
    EXPECT_EQ(SortableTime("garbage"), "garbage");
    EXPECT_EQ(SortableTime(""), "");
}

} // namespace
