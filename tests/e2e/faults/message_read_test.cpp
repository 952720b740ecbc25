// Reading messages with the built program while its folder fills up or
// turns read-only, while it is killed at each step of a read, and with
// records the card hands over that cannot be decoded: every message the
// card gives up ends up stored exactly once, one that cannot be kept stays
// on the card, and the user is told once.
#include "../../unit/card/record_bytes.h"
#include "fault_run.h"
#include "mount_namespace.h"
#include "core/store/sms_spool.h"
#include "core/store/sms_spool_slot.h"
#include "core/store/sms_quarantine.h"

#include <QDir>
#include <QThread>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nb::test {
namespace {

constexpr auto kReadyWithin = 40s;
const std::string kLeftOnCard = "仍保存在RUIM卡上";

// Matches on a part of the box text. Repeated entries are kept, so the size of the result tells
// whether the user was told more than once.
std::vector<std::string> BoxesWith(AppRun& app, const std::string& part) {
    std::vector<std::string> out;
    for (const auto& b : app.Boxes())
        if (b.find(part) != std::string::npos) out.push_back(b);
    return out;
}

// Tests the condition before the clock, so it is checked at least once even with a zero limit, and
// once more after the last sleep. The wait can overrun the limit by about one step.
template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds limit, std::chrono::milliseconds step = 50ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

std::vector<QuarantinedRecord> Quarantined(const std::string& folder) {
    std::vector<QuarantinedRecord> rows;
    CSmsQuarantine(folder).LoadAll(rows);
    return rows;
}

// A folder that cannot take the spool: the message must stay on the card
// until it can, and the user hears of it once.
void ExpectLeftOnTheCardUntilThereIsRoom(FaultRun& run, const std::function<void()>& makeRoom) {
    // A failed ASSERT returns from this helper alone, so a caller still runs the cleanup that
    // follows the call.
    ASSERT_TRUE(run.Feed("click SMS_GET_READ"));
    ASSERT_TRUE(PollUntil([&] { return !BoxesWith(run.app(), kLeftOnCard).empty(); }, 20s)) << run.Trace();
    ASSERT_TRUE(run.Feed("click 1010"));
    // The second try must stay silent, and silence has no event to wait for. The pause gives a
    // wrong second box time to appear before the count.
    QThread::sleep(2);
    EXPECT_EQ(BoxesWith(run.app(), kLeftOnCard).size(), 1u) << run.Trace();
    EXPECT_EQ(run.card().StoredCount(), 1);
    // The program has to refuse before it sends this command. KilledRead shows that the card no
    // longer holds a message once half its record is out, so a refusal after the fetch would come
    // too late.
    for (const auto& line : run.card().ReceivedLines()) EXPECT_NE(line, "at+smsr");

    makeRoom();
    ASSERT_TRUE(run.Feed("click 1010"));
    ASSERT_TRUE(run.app().WaitForRows("sms_get", 1, 20s)) << run.Trace();
    EXPECT_EQ(NumbersIn(run.app().DatabasePath(), "sms_get"), std::vector<std::string>{"13800138000"});
    EXPECT_EQ(run.card().StoredCount(), 0);
    EXPECT_EQ(run.app().WaitForExit(0ms), -100) << "the program goes on";
    run.ExpectSeededRowsIntact();
}

TEST(MessageReadFaults, AFullDiskLeavesTheMessageOnTheCard) {
    if (!MountNamespaceReady()) GTEST_SKIP() << "a small disk needs a private mount namespace (root)";
    FaultRun run;
    const std::string folder = run.app().workdir();
    QDir().mkpath(QString::fromStdString(folder));
    // Mounted before the start, so that the program creates its files on the small disk; a later
    // mount would hide them. The size is 8 << 20 = 8388608 bytes, well below the 256 MiB that
    // FillUp can write.
    ASSERT_TRUE(MountSmallDisk(folder, 8 << 20));
    ASSERT_TRUE(run.card().Store({"13800138000", "盘满时收到", "", '4', ""}));
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kReadyWithin)) << run.Trace();
    // Filled only once the program is idle, because start-up itself needs room for its files.
    FillUp(folder);
    ExpectLeftOnTheCardUntilThereIsRoom(run, [&] { std::remove((folder + "/filler").c_str()); });
    // Killed before the release: the lazy unmount succeeds even with files in use, and a program
    // still running would then find the bare folder underneath at the same path.
    run.app().Kill();
    Release(folder);
}

TEST(MessageReadFaults, AReadOnlyFolderLeavesTheMessageOnTheCard) {
    if (!MountNamespaceReady()) GTEST_SKIP() << "a read-only folder for root needs a private mount namespace";
    FaultRun run;
    ASSERT_TRUE(run.card().Store({"13800138000", "只读时收到", "", '4', ""}));
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kReadyWithin)) << run.Trace();
    const std::string folder = run.app().workdir();
    // The mount affects paths opened from now on. Files the program already holds open were
    // reached through the old mount and stay writable.
    ASSERT_TRUE(MakeReadOnly(folder));
    ExpectLeftOnTheCardUntilThereIsRoom(run, [&] { Release(folder); });
}

TEST(MessageReadFaults, ABrokenDatabaseKeepsTheMessageInTheSpoolAndTheProgramGoesOn) {
    FaultRun run;
    ASSERT_TRUE(run.card().Store({"13800138000", "坏库时收到", "", '4', ""}));
    ASSERT_TRUE(run.card().Store({"10086", "修好后收到", "", '4', ""}));
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kReadyWithin)) << run.Trace();
    const std::string db = run.app().DatabasePath();
    // The side files go too, or SQLite could try to match the old log with the new file.
    for (const char* tail : {"", "-wal", "-shm"}) std::remove((db + tail).c_str());
    // The 8192 letters lack the header every SQLite file starts with, which gives the error text
    // awaited below.
    std::ofstream(db, std::ios::binary) << std::string(8192, 'g');
    ASSERT_TRUE(run.Feed("click SMS_GET_READ"));
    ASSERT_TRUE(run.app().WaitForBox("file is not a database", 20s)) << run.Trace();
    EXPECT_EQ(run.app().WaitForExit(2s), -100) << "looking the sender up does not end the program" << run.Trace();
    // One click reads one message, so the first is in the spool while the second is still on the
    // card.
    ASSERT_EQ(CSmsSpool(run.app().workdir()).Waiting().size(), 1u);
    // A sound file again: the next read stores both.
    std::remove(db.c_str());
    ASSERT_TRUE(run.Feed("click 1010"));
    // A single click yields two rows: the spooled message goes in first, then the one just read,
    // hence the order expected below.
    ASSERT_TRUE(run.app().WaitForRows("sms_get", 2, 20s)) << run.Trace();
    EXPECT_EQ(NumbersIn(db, "sms_get"), (std::vector<std::string>{"13800138000", "10086"}));
    EXPECT_TRUE(CSmsSpool(run.app().workdir()).Waiting().empty());
}

// Kills at each step of one read; after a restart the message is where it
// belongs, once.
enum class Step { BeforeTheFetch, MidRecord, AfterTheRecord, AfterTheOk, DuringTheStore };

struct KillCase {
    const char* name;
    Step step;
};

// GoogleTest finds this overload by its name and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class KilledRead : public testing::TestWithParam<KillCase> {};

// The bytes in the spool's slot so far; -1 when there is no slot.
long long SlotBytes(const std::string& folder) {
    // Starting at -1 keeps a missing slot apart from an empty one and below the thresholds
    // KilledRead polls for.
    long long most = -1;
    for (const auto& e : CSmsSpool(folder).Waiting())
        if (e.isRecord) most = std::max<long long>(most, static_cast<long long>(e.bytes.size()));
    return most;
}

// Runs the program twice on one folder and one card. The first run is killed at the chosen step;
// the second gets no new command from the test, so start-up alone has to bring what the spool
// holds to its final place.
TEST_P(KilledRead, EveryMessageTheCardGaveUpIsStoredOnce) {
    const Step step = GetParam().step;
    AppRun app;
    const std::string record = ExampleRecord();
    ASSERT_EQ(app.card().Control("record " + HexDigits(record)), "OK");
    QProcessEnvironment env;
    const std::string commands = app.workdir() + "-commands";
    // Creates the file empty before the program starts; the click is appended later.
    std::ofstream(commands).flush();
    env.insert("NB3150_TEST_COMMANDS", QString::fromStdString(commands));
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEvent("activity 10", kReadyWithin));
    const std::string folder = app.workdir();
    // A byte every 40 ms, so that each step can be caught.
    ASSERT_EQ(app.card().Control("chunk 1 40"), "OK");
    // Start-up asks at+smsc? as well. Without clearing, the wait in BeforeTheFetch would match
    // that old line and kill the program before the read began.
    app.card().ClearReceivedLines();

    sqlite3* lock = nullptr;
    if (step == Step::DuringTheStore) {
        ASSERT_EQ(sqlite3_open(app.DatabasePath().c_str(), &lock), SQLITE_OK);
        // An exclusive transaction held by this process keeps the program from writing its row, so
        // the kill falls between the full spool slot and the finished store.
        ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    std::ofstream(commands, std::ios::app) << "click SMS_GET_READ\n";
    const auto n = static_cast<long long>(record.size());
    switch (step) {
    case Step::BeforeTheFetch:
        ASSERT_TRUE(app.WaitForCardLine("at+smsc?", 20s));
        break;
    case Step::MidRecord:
        // Polling every 2 ms against a byte every 40 ms catches the slot soon after it passes
        // half, long before the record is complete.
        ASSERT_TRUE(PollUntil([&] { return SlotBytes(folder) >= n / 2; }, 20s, 2ms));
        break;
    case Step::AfterTheRecord:
        // Six bytes short of the full length, about 6 x 40 = 240 ms before the next step's mark.
        // The last branch below expects such a slot to be stored as a message, not quarantined.
        ASSERT_TRUE(PollUntil([&] { return SlotBytes(folder) >= n - 6; }, 20s, 2ms));
        break;
    case Step::AfterTheOk:
        ASSERT_TRUE(PollUntil([&] { return SlotBytes(folder) >= n; }, 20s, 2ms));
        break;
    case Step::DuringTheStore:
        ASSERT_TRUE(PollUntil([&] { return SlotBytes(folder) >= n; }, 20s, 2ms));
        QThread::msleep(500);  // the store waits for the lock
        break;
    }
    // The kill comes before the lock is let go; the other way round the waiting store could finish
    // first. Closing the connection rolls the transaction back, which frees the file for the
    // second run.
    app.Kill();
    if (lock) sqlite3_close(lock);
    // Ends the slow delivery, so that the restart is not spent waiting 40 ms for each byte.
    ASSERT_EQ(app.card().Control("chunk 0"), "OK");

    // The first run has already reported this event, so the restart is recognised by one more than
    // the count so far.
    const int idle = app.CountEvent("activity 10");
    app.Start({}, env);
    ASSERT_TRUE(app.WaitForEventCount("activity 10", idle + 1, kReadyWithin));
    const std::vector<std::string> stored = NumbersIn(app.DatabasePath(), "sms_get");
    const std::vector<QuarantinedRecord> kept = Quarantined(folder);
    if (step == Step::BeforeTheFetch) {
        EXPECT_EQ(app.card().StoredCount(), 1) << "the card still has it";
        EXPECT_TRUE(stored.empty());
        EXPECT_TRUE(kept.empty());
    } else if (step == Step::MidRecord) {
        // Half a record is all there is of it: kept as it came.
        EXPECT_EQ(app.card().StoredCount(), 0);
        EXPECT_TRUE(stored.empty());
        ASSERT_EQ(kept.size(), 1u);
        // rfind from position 0 returns 0 exactly when the kept digits are a prefix of the full
        // record's: "0A0B" passes against "0A0B0C", "0B0C" does not.
        EXPECT_EQ(HexDigits(record).rfind(kept[0].hex, 0), 0u) << kept[0].hex;
        EXPECT_EQ(kept[0].number, "13800138000");
    } else {
        EXPECT_EQ(app.card().StoredCount(), 0);
        EXPECT_EQ(stored, std::vector<std::string>{"13800138000"});
        EXPECT_TRUE(kept.empty());
    }
    EXPECT_TRUE(CSmsSpool(folder).Waiting().empty());
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(app.Boxes().empty()) << app.Boxes().front();
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledRead,
                         testing::Values(KillCase{"BeforeTheFetch", Step::BeforeTheFetch},
                                         KillCase{"MidRecord", Step::MidRecord},
                                         KillCase{"AfterTheRecord", Step::AfterTheRecord},
                                         KillCase{"AfterTheOk", Step::AfterTheOk},
                                         KillCase{"DuringTheStore", Step::DuringTheStore}),
                         [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// Records of every kind the card may hand over, read one after another.
TEST(MessageReadFaults, RecordsThatCannotBeDecodedAreKeptWithTheirBytesAndTheRestStored) {
    struct Kind {
        std::string bytes;
        const char* box;  // shown once for it; nullptr: none
        bool decoded;
    };
    const std::string stamp = "200309291405";
    // The order matters: the checks at the end take the first three as quarantined and the last
    // four as rows. Bodies with zero bytes need an explicit length. The UCS-2 body 00 58 00 00 00
    // 59 is cut at its zero character and gives "X"; "8bit\0tail" gives "8bit".
    const Kind kinds[] = {
        {RecordBytes({Number(std::string(33, '1')), Coding('4'), Stamp(stamp), Body(kNiHaoUcs2)}), "不支持的短信参数", false},
        {RecordBytes({Number("10086"), Coding('4'), {0x0040, "?"}, Stamp(stamp)}), "未支持的短信属性数据类型！", false},
        {RecordBytes({Number("10086"), Coding('\0'), Stamp(stamp), Body("plain")}), "不支持的短信编码方式！", false},
        {RecordBytes({Number("+8613800138000"), Coding('2'), Stamp(stamp), Body(std::string(255, 'y'))}), nullptr, true},
        {RecordBytes({Number(""), Coding('4'), Stamp(stamp), Body(kNiHaoUcs2)}), nullptr, true},
        {RecordBytes({Number("10010"), Coding('4'), Stamp(stamp), Body(std::string("\0X\0\0\0Y", 6))}), nullptr, true},
        {RecordBytes({Number("10011"), Coding('2'), Stamp(stamp), Body(std::string("8bit\0tail", 9))}), nullptr, true},
    };
    FaultRun run;
    for (const Kind& k : kinds) ASSERT_EQ(run.card().Control("record " + HexDigits(k.bytes)), "OK");
    run.Start();
    ASSERT_TRUE(run.app().WaitForEvent("activity 10", kReadyWithin)) << run.Trace();
    const std::string folder = run.app().workdir();
    std::size_t boxes = 0;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        // Both counts are taken before the click, so each pass proves that exactly one record left
        // the card, decodable or not.
        const int left = run.card().StoredCount();
        const int idle = run.app().CountEvent("activity 10");
        ASSERT_TRUE(run.Feed(k == 0 ? "click SMS_GET_READ" : "click 1010"));
        ASSERT_TRUE(run.app().WaitForEventCount("activity 10", idle + 1, 20s)) << run.Trace();
        EXPECT_EQ(run.card().StoredCount(), left - 1);
        if (kinds[k].box) {
            EXPECT_TRUE(run.app().WaitForBox(kinds[k].box, 10s)) << run.Trace();
            ++boxes;
        }
    }
    // The exact total, three here, also catches a repeated box or one shown for a record that
    // decoded.
    EXPECT_EQ(run.app().Boxes().size(), boxes) << run.Trace();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(run.app().DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT MobilePhone, Notes FROM sms_get ORDER BY ContactId", -1, &st, nullptr),
              SQLITE_OK);
    std::vector<std::pair<std::string, std::string>> rows;
    // The length comes from sqlite3_column_bytes, so text stored past a zero byte would show up as
    // a mismatch. An error ends the loop like the last row does, and the short list then fails the
    // comparison.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1)));
    // The statement goes first, since sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"+8613800138000", std::string(255, 'y')}, {"", "你好"}, {"10010", "X"}, {"10011", "8bit"}}));

    const std::vector<QuarantinedRecord> kept = Quarantined(folder);
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(kept[k].hex, HexDigits(kinds[k].bytes));
        // The time is recovered even though the record as a whole is refused: 200309291405 reads
        // as 2003-09-29,14:05.
        EXPECT_EQ(kept[k].time, "2003-09-29,14:05");
    }
    // The 33-digit number is what made this record unreadable, so none is kept; the second record
    // fails on something else and keeps its number.
    EXPECT_EQ(kept[0].number, "");
    EXPECT_EQ(kept[1].number, "10086");
    EXPECT_EQ(run.card().StoredCount(), 0);
    run.ExpectSeededRowsIntact();
}

} // namespace
} // namespace nb::test
