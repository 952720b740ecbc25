// The spool of received messages on its own: slots made before a read and
// filled as the record comes, rows an earlier version kept, order kept
// across a failing store, lines it cannot read left alone, and no symlink
// followed.
#include "core/store/sms_spool.h"
#include "core/store/sms_spool_flush.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so a test that
// must tell the two apart asks access() instead. Binary mode keeps the bytes as they lie on disk,
// which the size checks rely on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

class SpoolTest : public ::testing::Test {
protected:
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the
    // spool sees the text on its next read. The file is created if there is none yet.
    void Append(const std::string& text) { std::ofstream(spool.Path(), std::ios::app | std::ios::binary) << text; }
    // A slot holding `bytes`, as a read leaves it.
    long long Slot(const std::string& bytes) {
        CSpoolSlot slot;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(slot.Reserve(spool.Path()), 0);
        slot.Fill(Bytes(bytes), static_cast<int>(bytes.size()));
        slot.Finish();
        return slot.Offset();
    }
    // The prefix tells a raw slot from a row kept by an earlier version: a slot shows its bytes, a
    // row its phone number.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& e : spool.Waiting()) out.push_back(e.isRecord ? "slot:" + e.bytes : "row:" + e.row.MobilePhone);
        return out;
    }

    // Must stay above spool, whose initialiser reads the directory's path; members are built in
    // the order they are declared.
    QTemporaryDir dir;
    CSmsSpool spool{dir.path().toStdString()};
};

TEST_F(SpoolTest, ASlotIsWrittenWholeBeforeAnyByteAndFilledInPlace) {
    CSpoolSlot slot;
    ASSERT_EQ(slot.Reserve(spool.Path()), 0);
    const std::string empty = ReadFile(spool.Path());
    // In order: "slot" and a tab (5), the time text (16), a tab (1), two hex digits for each byte
    // of room, and the line feed (1).
    EXPECT_EQ(empty.size(), 5 + 16 + 1 + 2 * CSpoolSlot::kCapacity + 1u);  // "slot", time, room, LF
    struct stat st {};
    ASSERT_EQ(stat(spool.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(spool.Waiting().size(), 1u);
    EXPECT_TRUE(spool.Waiting()[0].bytes.empty());

    // The length is given because the fourth byte is zero and would end a plain C string: 6 bytes
    // and the 5 digits make 11. The literal is split after \x05, since the digits that follow
    // would otherwise be read as part of that escape.
    const std::string record("\x07\x04,\x00\x02\x05" "10086", 11);
    slot.Fill(Bytes(record), 6);
    EXPECT_EQ(spool.Waiting()[0].bytes, record.substr(0, 6));
    // Each call passes the record from its first byte, not just what has arrived since, so 6 bytes
    // followed by 11 leave 11 and not 17.
    slot.Fill(Bytes(record), static_cast<int>(record.size()));
    EXPECT_EQ(spool.Waiting()[0].bytes, record);
    // Fewer bytes than before (a buffer that lost its oldest ones): the rest is empty again.
    slot.Fill(Bytes(record), 3);
    EXPECT_EQ(spool.Waiting()[0].bytes, record.substr(0, 3));
    // Never more than the longest record.
    const std::string endless(3000, '\x07');
    // 3000 bytes are more than a slot has room for. The surplus is cut off; writing it would run
    // over the line feed and into whatever follows the slot.
    slot.Fill(Bytes(endless), static_cast<int>(endless.size()));
    EXPECT_EQ(spool.Waiting()[0].bytes.size(), static_cast<std::size_t>(CSpoolSlot::kCapacity));
    slot.Finish();
    EXPECT_EQ(ReadFile(spool.Path()).size(), empty.size()) << "filling takes no room of its own";
    EXPECT_EQ(spool.Waiting()[0].timeText.size(), 16u);
}

TEST_F(SpoolTest, FlushHandsOverOldestFirstStopsAtTheFirstFailureAndDropsEmptySlots) {
    Append("1\t\t2003-09-29,14:05\tkept by an earlier version\n");
    Slot("first");
    Slot("");
    const long long third = Slot("third");
    std::vector<std::string> stored;
    int allowed = 1;
    const auto store = [&](const CSmsSpool::Entry& e) {
        // With allowed at 1 the first entry passes and the second is refused. The entry refused
        // and the one behind it make up the 2 that wait; the empty slot is in neither count.
        if (allowed-- <= 0) return false;
        stored.push_back(e.isRecord ? e.bytes : e.row.Notes);
        return true;
    };
    CSmsSpool::Result result = spool.Flush(store);
    EXPECT_EQ(result.stored, 1);
    EXPECT_EQ(result.waiting, 2);
    EXPECT_EQ(stored, std::vector<std::string>{"kept by an earlier version"});
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"slot:first", "slot:third"}));

    // The store lambda holds this by reference, so raising it lets the same lambda accept the
    // rest.
    allowed = 10;
    std::vector<long long> offsets;
    result = spool.Flush([&](const CSmsSpool::Entry& e) {
        offsets.push_back(e.offset);
        return store(e);
    });
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.waiting, 0);
    EXPECT_EQ(stored, (std::vector<std::string>{"kept by an earlier version", "first", "third"}));
    ASSERT_EQ(offsets.size(), 2u);
    // The number in third was taken when the old row and the empty slot still stood before it. The
    // first flush removed both, so the line has moved up, and an offset kept from before a flush
    // must not be used after it.
    EXPECT_LT(offsets[1], third) << "offsets name the lines of the file as it now is";
    // Once nothing is left to keep, the file itself is gone rather than left empty.
    EXPECT_NE(access(spool.Path().c_str(), F_OK), 0);
}

TEST_F(SpoolTest, RowsOfAnEarlierVersionComeBackWithTheirEscapes) {
    // In the file a doubled backslash in this literal is a single one. The last row therefore
    // holds two backslashes and an n, which must come back as one backslash and an n, not as a
    // line feed; unescaping has to go from left to right, one pair at a time.
    Append("10086\t张 伟\t2003-09-29,14:05\tline one\\nline two\\r\\n\n"
           "10010\t\t2003-09-29,14:06\ttab\\there, backslash \\\\ and \\\\n literally\n");
    const auto waiting = spool.Waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].row.FirstName, "张 伟");
    EXPECT_EQ(waiting[0].row.Notes, "line one\nline two\r\n");
    EXPECT_EQ(waiting[1].row.Notes, "tab\there, backslash \\ and \\n literally");
}

TEST_F(SpoolTest, LinesItCannotReadStayInTheFile) {
    // Four lines: one without tabs, a slot with digits that are not hex, a good row, and a row
    // with an unknown escape. The last has no line feed, so reserving the next slot must first end
    // it, or the two would run together.
    Append("garbage without fields\nslot\t2003-09-29,14:05\t07ZZ....\n5\t\tt\tok\nbad\\q\tx\ty\tz");
    Slot("after a cut line");
    std::vector<std::string> stored;
    const auto result = spool.Flush([&](const CSmsSpool::Entry& e) {
        stored.push_back(e.isRecord ? e.bytes : e.row.MobilePhone);
        return true;
    });
    EXPECT_EQ(stored, (std::vector<std::string>{"5", "after a cut line"}));
    // Unreadable lines are kept but not counted as waiting.
    EXPECT_EQ(result.waiting, 0);
    EXPECT_EQ(ReadFile(spool.Path()), "garbage without fields\nslot\t2003-09-29,14:05\t07ZZ....\nbad\\q\tx\ty\tz\n");
}

TEST_F(SpoolTest, ASymlinkInItsPlaceIsNeverFollowed) {
    const std::string target = dir.filePath("elsewhere").toStdString();
    { std::ofstream(target) << "precious\n"; }
    ASSERT_EQ(symlink(target.c_str(), spool.Path().c_str()), 0);
    CSpoolSlot slot;
    // Reserve returns 0 or an errno value. ELOOP is what a symlink in the last place of the path
    // gives when it may not be followed.
    EXPECT_EQ(slot.Reserve(spool.Path()), ELOOP);
    EXPECT_FALSE(slot.Reserved());
    EXPECT_TRUE(spool.Waiting().empty());
    EXPECT_EQ(spool.Flush([](const CSmsSpool::Entry&) { return true; }).stored, 0);
    EXPECT_EQ(ReadFile(target), "precious\n");
}

TEST_F(SpoolTest, FlushedAtStartRowsOfAnEarlierVersionAreStoredOnceWithTheirNames) {
    // FlushReceivedSpool takes no path, so the tables have to be set up in the fixture's directory
    // for it to find the spool written here.
    SetUpProcessTables(dir.path().toStdString());
    ContactRecord contact;
    contact.LastName = "中国";
    contact.FirstName = "移动";
    contact.MobilePhone = "10086";
    std::string key;
    ASSERT_EQ(ContactsTable.AddRecord(contact, key), 1);
    ContactRecord stored;
    stored.MobilePhone = "10010";
    stored.SmsTime = "2003-09-29,14:05";
    stored.Notes = "already stored";
    ASSERT_EQ(SmsGetTable.AddRecord(stored, key), 1);
    // The first row matches the record above in number, time and text. It counts as stored, which
    // makes 2, but adds nothing to the table, which ends with 2 rows and not 3.
    Append("10010\t\t2003-09-29,14:05\talready stored\n10086\t\t2003-09-29,14:06\tnot yet\n");
    const ReceivedFlush result = FlushReceivedSpool();
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.waiting, 0);
    std::vector<ContactRecord> rows;
    int count = 0;
    ASSERT_EQ(SmsGetTable.LoadAll(rows, count), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[1].Notes, "not yet");
    // The row came without a name; it is looked up by number in the contacts and put together from
    // last name, space and first name.
    EXPECT_EQ(rows[1].FirstName, "中国 移动");
    EXPECT_TRUE(spool.Waiting().empty());
}

TEST(SpoolLine, MalformedLinesAreRefused) {
    ContactRecord r;
    // A row has exactly four fields: three and five are refused, as are a backslash at the end and
    // an unknown escape. An empty last field is fine.
    for (const char* line : {"", "a\tb\tc", "a\tb\tc\td\te", "a\tb\tc\td\\", "a\tb\tc\t\\x"})
        EXPECT_FALSE(CSmsSpool::FromLine(line, r)) << line;
    EXPECT_TRUE(CSmsSpool::FromLine("a\tb\tc\t", r));
    std::string time;
    std::string bytes;
    // Refused in turn: no second tab, a space in place of the first tab, half a byte, a digit that
    // is not hex, and hex in small letters.
    for (const char* line : {"slot\t", "slot 2003\t07", "slot\tt\t0", "slot\tt\t0g", "slot\tt\t07ff"})
        EXPECT_FALSE(CSpoolSlot::FromLine(line, time, bytes)) << line;
    // Bytes end at the first empty place.
    EXPECT_TRUE(CSpoolSlot::FromLine("slot\tt\t07FF..AB", time, bytes));
    // 07 and FF are decoded; the AB behind the dots is not reached.
    EXPECT_EQ(bytes, "\x07\xFF");
    EXPECT_EQ(time, "t");
}

} // namespace
} // namespace nb
