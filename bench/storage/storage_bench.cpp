// CDbTable beside bare SQLite doing the same work: the same open, pragmas,
// statements and close, straight through the C API. The table at the end
// gives each operation's time as a ratio to its bare twin.
#include "core/store/db_schema.h"
#include "core/store/db_table.h"
#include "core/store/store_error.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace nb;

namespace {

// Must stay above 5000, because the lookup benchmarks search for the home number of contact 5000:
// "021" and "00005000" make 02100005000.
constexpr int kContacts = 10000;
constexpr int kHistoryRows = 100000;

// The database both sides of each pair work on. It owns its temporary folder, which goes with it.
struct Fixture {
    std::string dir;
    std::string path;

    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        path = dir + "/db1.mdb";
        std::vector<ContactRecord> none;
        int count = 0;
        // Has to precede Fill, whose INSERT statements can only be prepared against tables that
        // exist.
        CDbTable(dir, "Contacts").LoadAll(none, count);  // creates the file
        Fill("Contacts", kContacts, true);
        Fill("sms_get", kHistoryRows, false);
    }
    ~Fixture() { std::filesystem::remove_all(dir); }

    // Appends generated rows over a connection of its own. With contacts set, a row has work and
    // home numbers and no notes; otherwise it has a message text and those two numbers are empty
    // strings.
    void Fill(const char* table, int rows, bool contacts) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // One transaction for all rows; without it each insert would commit by itself and the
        // history would take far longer to fill.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string sql = std::string("INSERT INTO ") + table +
                          " (FirstName, LastName, MobilePhone, WorkPhone, HomePhone, Notes, SmsTime)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        for (int i = 0; i < rows; ++i) {
            std::string n = std::to_string(i);
            // Pads the row number to eight digits, so 42 becomes 13900000042 and every number has
            // eleven digits. Rows must stay within eight digits, since the unsigned subtraction
            // would wrap beyond that.
            std::string mobile = "139" + std::string(8 - n.size(), '0') + n;
            std::string work = "010" + std::string(8 - n.size(), '0') + n;
            std::string home = "021" + std::string(8 - n.size(), '0') + n;
            std::string notes = contacts ? "" : "message text number " + n + " with some words in it";
            // The joined string dies at the end of this statement, so SQLite has to take a copy.
            // The literals bound as SQLITE_STATIC live as long as the program and need none.
            sqlite3_bind_text(st, 1, ("name" + n).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, "surname", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, mobile.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, contacts ? work.c_str() : "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, contacts ? home.c_str() : "", -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, notes.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 7, "2003-09-29,14:05", -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A stepped statement must be reset before it accepts new bindings for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

// Built on the first call and shared by all benchmarks; the folder is removed when the static is
// destroyed at normal exit.
Fixture& Db() {
    static Fixture f;
    return f;
}

// --- bare SQLite ------------------------------------------------------------

sqlite3* BareOpen() {
    sqlite3* db = nullptr;
    // NOMUTEX drops the connection's own locking, which is fine while one thread at a time uses
    // the handle, as in the functions below.
    sqlite3_open_v2(Db().path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    int keep = 1;
    // In WAL mode, closing the last connection normally deletes the log file. This keeps the file,
    // so the next open need not create it anew.
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    // A locked database is retried for up to five seconds before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // FULL syncs on every commit, so the append timings include the disk. The zero size limit cuts
    // a kept log back instead of leaving it at its largest.
    sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=0", nullptr, nullptr, nullptr);
    return db;
}

// Joins the names with ", ", with none before the first. The order is that of kContactColumns, and
// BareReadRow relies on it to match result columns to fields by position.
std::string ColumnList() {
    std::string s;
    for (const ContactColumn& c : kContactColumns) s += (s.empty() ? "" : ", ") + std::string(c.name);
    return s;
}

void BareReadRow(sqlite3_stmt* st, ContactRecord& r) {
    for (size_t i = 0; i < kContactColumns.size(); ++i) {
        // The text is fetched before its byte count, so that the count refers to the UTF-8 form. A
        // NULL column clears the field, because callers reuse the record and it would otherwise
        // keep the previous row's value.
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, static_cast<int>(i)));
        std::string& field = r.*kContactColumns[i].field;
        if (t) field.assign(t, static_cast<size_t>(sqlite3_column_bytes(st, static_cast<int>(i))));
        else field.clear();
    }
}

// Tries the mobile, work and home columns in turn and stops at the first hit, taking the lowest
// ContactId within a column. Returns 1 with r filled, or -1 with r left as it was.
int BareFind(const std::string& number, ContactRecord& r) {
    sqlite3* db = BareOpen();
    int found = -1;
    for (const char* col : {"MobilePhone", "WorkPhone", "HomePhone"}) {
        std::string sql = "SELECT " + ColumnList() + " FROM Contacts WHERE " + col + " = ?1 ORDER BY ContactId LIMIT 1";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            BareReadRow(st, r);
            found = 1;
        }
        // Finalized before the break, on a hit as on a miss: sqlite3_close refuses a connection
        // that still has statements.
        sqlite3_finalize(st);
        if (found == 1) break;
    }
    sqlite3_close(db);
    return found;
}

int BareLoadAll(const char* table, std::vector<ContactRecord>& rows) {
    sqlite3* db = BareOpen();
    // Lets SQLite map up to 256 MB of the file (268435456 = 256 * 1024 * 1024) rather than copy
    // each page through read calls.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    std::vector<ContactRecord> loaded;
    // Counting first costs an extra query but lets the vector reserve its space once, so records
    // are not moved as it grows.
    sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + table).c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) loaded.reserve(static_cast<std::size_t>(sqlite3_column_int64(st, 0)));
    sqlite3_finalize(st);
    std::string sql = "SELECT " + ColumnList() + " FROM " + table + " ORDER BY ContactId";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) BareReadRow(st, loaded.emplace_back());
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The caller's old rows are replaced only here, after the whole load. An empty table gives -1,
    // the same result as finding nothing.
    rows = std::move(loaded);
    return rows.empty() ? -1 : 1;
}

// Inserts one record in a transaction of its own, SQLite's default for a lone statement. Returns 1
// or -1 and puts the new row id, as text, in key.
int BareAdd(const char* table, const ContactRecord& r, std::string& key) {
    sqlite3* db = BareOpen();
    std::string sql = std::string("INSERT INTO ") + table + " (";
    std::string values;
    // Builds the column names and the placeholders side by side, so their counts agree: three
    // columns a, b, c give "(a, b, c) VALUES (?, ?, ?)".
    for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
        sql += (i ? ", " : "") + std::string(kWrittenColumns[i].name);
        values += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + values + ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    for (size_t i = 0; i < kWrittenColumns.size(); ++i) {
        const std::string& v = r.*kWrittenColumns[i].field;
        // Bound in the same order as the names above. No copy is needed, as r outlives the
        // statement.
        sqlite3_bind_text64(st, static_cast<int>(i + 1), v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int rc = sqlite3_step(st);
    // The row id belongs to this connection, so it has to be read before the close.
    key = std::to_string(sqlite3_last_insert_rowid(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rc == SQLITE_DONE ? 1 : -1;
}

// Fields not set here stay empty strings, and BareAdd binds them as empty text, not as NULL.
ContactRecord NewRow() {
    ContactRecord r;
    r.FirstName = "bench";
    r.MobilePhone = "13911112222";
    r.Notes = "a message of ordinary length for the history table";
    r.SmsTime = "2003-09-29,14:05";
    return r;
}

// --- the pairs ----------------------------------------------------------------

// A number held only as a home number: all three queries run.
const std::string kHomeNumber = "02100005000";

void FindByNumber_Ours(benchmark::State& state) {
    CDbTable contacts(Db().dir, "Contacts");
    ContactRecord r;
    for (auto _ : state) benchmark::DoNotOptimize(contacts.FindByNumber(kHomeNumber, r));
}
// Each iteration includes opening and closing a connection, since BareFind does both itself.
void FindByNumber_Bare(benchmark::State& state) {
    ContactRecord r;
    for (auto _ : state) benchmark::DoNotOptimize(BareFind(kHomeNumber, r));
}

void LoadAllContacts_Ours(benchmark::State& state) {
    CDbTable contacts(Db().dir, "Contacts");
    std::vector<ContactRecord> rows;
    int count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(contacts.LoadAll(rows, count));
}
void LoadAllContacts_Bare(benchmark::State& state) {
    std::vector<ContactRecord> rows;
    for (auto _ : state) benchmark::DoNotOptimize(BareLoadAll("Contacts", rows));
}

void LoadAllHistory_Ours(benchmark::State& state) {
    CDbTable history(Db().dir, "sms_get");
    std::vector<ContactRecord> rows;
    int count = 0;
    for (auto _ : state) benchmark::DoNotOptimize(history.LoadAll(rows, count));
}
void LoadAllHistory_Bare(benchmark::State& state) {
    std::vector<ContactRecord> rows;
    for (auto _ : state) benchmark::DoNotOptimize(BareLoadAll("sms_get", rows));
}

void AddRecordHistory_Ours(benchmark::State& state) {
    CDbTable history(Db().dir, "sms_get");
    const ContactRecord r = NewRow();
    std::string key;
    for (auto _ : state) benchmark::DoNotOptimize(history.AddRecord(r, key));
}
// Every iteration leaves a row behind, so the table grows during the run.
void AddRecordHistory_Bare(benchmark::State& state) {
    const ContactRecord r = NewRow();
    std::string key;
    for (auto _ : state) benchmark::DoNotOptimize(BareAdd("sms_get", r, key));
}

void AddRecordContacts_Ours(benchmark::State& state) {
    CDbTable contacts(Db().dir, "Contacts");
    const ContactRecord r = NewRow();
    std::string key;
    for (auto _ : state) benchmark::DoNotOptimize(contacts.AddRecord(r, key));
}
void AddRecordContacts_Bare(benchmark::State& state) {
    const ContactRecord r = NewRow();
    std::string key;
    for (auto _ : state) benchmark::DoNotOptimize(BareAdd("Contacts", r, key));
}

// Reads and appends alternate so both see tables of the stated size.
BENCHMARK(FindByNumber_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindByNumber_Bare)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadAllContacts_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAllContacts_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAllHistory_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAllHistory_Bare)->Unit(benchmark::kMillisecond);
// The fixed count limits each append benchmark to 200 rows per run, where the library would
// otherwise pick its own number. In the default order these run after the reads, which therefore
// see the tables as filled.
BENCHMARK(AddRecordContacts_Ours)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(AddRecordContacts_Bare)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(AddRecordHistory_Ours)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(AddRecordHistory_Bare)->Unit(benchmark::kMicrosecond)->Iterations(200);

// Prints, after the usual table, each "_Ours" time over its "_Bare" twin.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps one time per benchmark name before the usual printing. Among aggregates only the mean
    // is kept, under a name ending in "_mean"; a repeated plain run overwrites the one before. The
    // time is in the benchmark's own unit, so both twins must be registered with the same one for
    // the ratio to hold.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "mean")
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-24s %s\n", "operation", "ours / bare SQLite");
        for (const auto& [name, ours] : times_) {
            auto pos = name.find("_Ours");
            if (pos == std::string::npos) continue;
            // Swaps the five characters of "_Ours" and keeps what follows, so
            // "AddRecordContacts_Ours/iterations:200" finds
            // "AddRecordContacts_Bare/iterations:200".
            auto bare = times_.find(name.substr(0, pos) + "_Bare" + name.substr(pos + 5));
            // A twin left out by a filter, or one with a zero time, gives no line.
            if (bare != times_.end() && bare->second > 0)
                std::printf("%-24s %.2f\n", name.substr(0, pos).c_str(), ours / bare->second);
        }
    }

private:
    // Times by full benchmark name; being a sorted map, it also sets the order of the printed
    // ratios.
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    // Set before the database is built, so that store failures during the filling are printed too.
    SetStoreFailureHandler([](const StoreError& e) { std::fprintf(stderr, "store: %s\n", e.message.c_str()); });
    benchmark::Initialize(&argc, argv);
    // Builds the fixture now; otherwise the first benchmark to call Db would have the filling in
    // its time.
    Db();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
