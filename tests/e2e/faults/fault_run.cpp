/*
 * Runs the built program against a simulated card and lets a test disturb it, then measures what
 * is left. The constructor creates an empty command file, and Start seeds the database before
 * launching the program with that file's path in its environment. From then on control goes in
 * through appended command lines and the card, and progress comes back as the program's event
 * list, which the waiting methods poll. Thread and descriptor counts are read from /proc, while
 * the lock and the integrity check open the database through SQLite connections of their own.
 */
#include "fault_run.h"

#include "core/store/db_table.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nb::test {
namespace {

const std::vector<std::string> kSeededContacts = {"13900000001", "13900000002"};
const std::vector<std::string> kSeededMissed = {"13700000003"};

// Returns void because the ASSERT macros need that. SetTableName and AddRecord report success as
// 1.
void seed(const std::string& folder, const char* table, const std::vector<std::string>& numbers) {
    CDbTable t;
    t.SetDirectory(folder);
    t.SetFileName("db1.mdb");
    ASSERT_EQ(t.SetTableName(table), 1);
    for (const auto& number : numbers) {
        ContactRecord r;
        r.MobilePhone = number;
        r.FirstName = "seed";
        std::string key;
        ASSERT_EQ(t.AddRecord(r, key), 1) << table;
    }
}

// Entries of a /proc folder of the program.
int entriesOf(const std::string& folder) {
    QDir dir(QString::fromStdString(folder));
    // System is needed for descriptors: links to sockets and pipes have no real target, and QDir
    // would leave them out. A folder that has gone counts as 0.
    return static_cast<int>(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

int pooledThreadsIn(const std::string& tasks) {
    int pooled = 0;
    for (const QString& task : QDir(QString::fromStdString(tasks)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread may end between the listing and this read; the name then stays empty and isn't
        // counted.
        std::ifstream comm(tasks + "/" + task.toStdString() + "/comm");
        std::string name;
        std::getline(comm, name);
        pooled += name.find("(pooled)") != std::string::npos;
    }
    return pooled;
}

// Takes eleven samples, one at once and ten 100 ms apart. Counts of 14, 15, 14 give 14, so a
// short-lived extra is ignored while a lasting one raises the result.
int leastOverASecond(const std::function<int()>& count) {
    int least = count();
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(100);
        least = std::min(least, count());
    }
    return least;
}

bool startsWith(const std::vector<std::string>& rows, const std::vector<std::string>& first) {
    // The size is compared first so that equal can't read past the end of rows. Rows added after
    // the seeded ones are accepted.
    return rows.size() >= first.size() && std::equal(first.begin(), first.end(), rows.begin());
}

} // namespace

// Opening the stream creates the file, so it exists before the program starts. commands_ can use
// extra_ here because extra_ is declared before it.
FaultRun::FaultRun(cardsim::CardState card) : app_(card), commands_(extra_.filePath("commands").toStdString()) {
    std::ofstream(commands_).flush();
}

void FaultRun::Start(const QStringList& extraArgs, QProcessEnvironment extraEnv) {
    QDir().mkpath(QString::fromStdString(app_.workdir()));
    seed(app_.workdir(), "Contacts", kSeededContacts);
    seed(app_.workdir(), "phone_recept_no", kSeededMissed);
    extraEnv.insert("NB3150_TEST_COMMANDS", QString::fromStdString(commands_));
    QStringList args = extraArgs;
    if (!settingsFile_.empty()) args << "--config" << QString::fromStdString(settingsFile_);
    app_.Start(args, extraEnv);
}

std::string FaultRun::SettingsInOwnFolder() {
    const std::string folder = extra_.filePath("cfg").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    settingsFile_ = folder + "/settings.ini";
    std::ofstream(settingsFile_) << app_.DefaultSettingsText();
    return folder;
}

void FaultRun::MissedCall(const std::string& number) {
    // Counted before the ring, so earlier calls can't satisfy the wait: after two of them it waits
    // for a third. The caller gives up only once the program has shown the ringing.
    const int ringing = app_.CountEvent("activity 7");
    EXPECT_EQ(card().Control("ring " + number).rfind("OK", 0), 0u);
    EXPECT_TRUE(app_.WaitForEventCount("activity 7", ringing + 1, 10s)) << Trace();
    EXPECT_EQ(card().Control("missed").rfind("OK", 0), 0u);
}

bool FaultRun::WaitBackAtIdle(int cards, std::chrono::milliseconds limit) {
    return PollUntil(
        [&] {
            const std::vector<std::string> events = app_.Events();
            const auto counts = std::count(events.begin(), events.end(), "activity 3");
            // Searches from the end for the latest activity event, passing over other kinds such
            // as feed. An idle event followed by newer activity therefore doesn't count.
            const auto last = std::find_if(events.rbegin(), events.rend(),
                                           [](const std::string& e) { return e.rfind("activity ", 0) == 0; });
            return counts >= cards && last != events.rend() && *last == "activity 10";
        },
        limit);
}

int FaultRun::SettledThreads() const {
    const std::string tasks = "/proc/" + std::to_string(app_.Pid()) + "/task";
    // Both numbers are taken anew in each sample, so a pool that grows or shrinks cancels out: 12
    // threads with 3 pooled give 9, and so do 11 with 2.
    return leastOverASecond([&] { return entriesOf(tasks) - pooledThreadsIn(tasks); });
}

int FaultRun::SettledDescriptors() const {
    const std::string proc = "/proc/" + std::to_string(app_.Pid());
    return leastOverASecond(
        [&] { return entriesOf(proc + "/fd") - pooledThreadsIn(proc + "/task") - StoreConnections(); });
}

int FaultRun::StoreConnections() const {
    const std::filesystem::path database = app_.DatabasePath();
    int connections = 0;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(app_.Pid()) + "/fd", ec))
        connections += std::filesystem::read_symlink(fd.path(), ec) == database;
    return connections;
}

int FaultRun::Threads() const {
    return entriesOf("/proc/" + std::to_string(app_.Pid()) + "/task");
}

bool FaultRun::Feed(const std::string& line) {
    {
        std::ofstream out(commands_, std::ios::app);
        out << line << '\n';
    }
    ++fed_;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < end) {
        int seen = 0;
        for (const auto& e : app_.Events()) seen += e.rfind("feed", 0) == 0;
        // Waits for the total of feed events to reach the number of lines sent, so a line fed
        // twice needs two events. It then succeeds only if an event names this line; after 20 s
        // without enough events the result is false.
        if (seen >= fed_) return app_.CountEvent("feed " + line) > 0;
        QThread::msleep(50);
    }
    return false;
}

void FaultRun::ExpectSeededRowsIntact() const {
    const std::string db = app_.DatabasePath();
    EXPECT_EQ(IntegrityCheck(db), "ok");
    EXPECT_TRUE(startsWith(NumbersIn(db, "Contacts"), kSeededContacts));
    EXPECT_TRUE(startsWith(NumbersIn(db, "phone_recept_no"), kSeededMissed));
}

std::string FaultRun::Trace() {
    std::string t = "\nevents:";
    for (const auto& e : app_.Events()) t += " [" + e + "]";
    t += "\nboxes:";
    for (const auto& b : app_.Boxes()) t += " [" + b + "]";
    t += "\ncard heard:";
    for (const auto& l : card().ReceivedLines()) t += " [" + l + "]";
    return t;
}

OtherProgramsLock::OtherProgramsLock(const std::string& databasePath) {
    EXPECT_EQ(sqlite3_open(databasePath.c_str(), &db_), SQLITE_OK);
    // The update matches no row, so the data stays as it was. Exclusive locking mode keeps the
    // file locked even after a commit, until the connection closes.
    EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                "UPDATE Contacts SET Notes = Notes WHERE 0;", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
}

void OtherProgramsLock::Release() {
    // A null handle makes a second call do nothing, so a test may release early and leave the
    // destructor to run later.
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string IntegrityCheck(const std::string& databasePath) {
    sqlite3* db = nullptr;
    // Read-only mode also keeps a missing database from being created. SQLite usually returns a
    // handle even when opening fails; it holds the message and must still be closed.
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return why;
    }
    sqlite3_busy_timeout(db, 5000);
    std::string result;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        // A sound file gives the single row "ok", a damaged one a row per finding, joined here
        // with "; ". If the first step fails, the result stays empty, which callers don't take for
        // "ok".
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!result.empty()) result += "; ";
            result += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
    } else {
        result = sqlite3_errmsg(db);
    }
    // The statement must be finalized first, as sqlite3_close refuses a connection that still has
    // one. It is null if preparing failed, which finalize accepts.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

} // namespace nb::test
