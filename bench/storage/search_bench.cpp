// Search as the user types in a list of 100 000 received messages: each
// keystroke's query on its own (the argument is how many characters have
// been typed), through the path the list takes: the text index with a
// list's kept connection, or for a query too short for the index a pass
// over the table's shown columns; then the rows that stay.
#include "core/store/db_table.h"
#include "core/store/row_search.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace nb;

namespace {

constexpr int kMessages = 100000;
constexpr int kContacts = 1000;

const char* const kWords[] = {"明天", "开会", "下午", "Lunch", "meeting", "晚饭", "电影", "🍜", "周末", "ok"};

// Number, name, text: the cells of a message list, as far as a search looks.
Cells MessageCells(const ContactRecord& r) { return {r.MobilePhone, r.FirstName, r.Notes}; }

struct SearchFixture {
    std::string dir;
    std::string path;
    std::vector<int> keys;  // the list's rows

    SearchFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-search-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        path = dir + "/db1.mdb";
        std::vector<ContactRecord> none;
        int count = 0;
        CDbTable(dir, "Contacts").LoadAll(none, count);  // creates the file with its triggers
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sms_get (FirstName, MobilePhone, Notes, SmsTime) VALUES (?1, ?2, ?3, ?4)",
                           -1, &st, nullptr);
        for (int i = 0; i < kMessages; ++i) {
            const std::string n = std::to_string(i % kContacts);
            const std::string number = "+86139" + std::string(8 - n.size(), '0') + n;
            std::string text;
            for (int w = 0; w < 6; ++w) text += std::string(kWords[(i * 7 + w * 3) % 10]) + " ";
            text += std::to_string(i);
            sqlite3_bind_text(st, 1, ("张 " + n).c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, number.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, "2026-12-18,10:00", -1, SQLITE_STATIC);
            sqlite3_step(st);
            keys.push_back(i + 1);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ~SearchFixture() { std::filesystem::remove_all(dir); }
};

SearchFixture& Fixture() {
    static SearchFixture f;
    return f;
}

// The first `chars` characters of `typed`.
std::string_view Typed(std::string_view typed, std::int64_t chars) {
    std::size_t end = 0;
    for (std::int64_t c = 0; c < chars && end < typed.size(); ++c) {
        ++end;
        while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
    }
    return typed.substr(0, end);
}

void BM_SearchKeystroke(benchmark::State& state, const char* typed) {
    SearchFixture& f = Fixture();
    const std::string_view query = Typed(typed, state.range(0));
    std::vector<std::size_t> found;
    CListReader reader(f.path, "sms_get", {{"MobilePhone", "FirstName", "Notes"}, &MessageCells});
    const auto none = [](int) -> const Cells* { return nullptr; };
    for (auto _ : state) {
        found = MatchingRows(reader, query, f.keys, none, {{1}, {0}, 2});
        benchmark::DoNotOptimize(found.data());
    }
    state.SetLabel(std::string(query));
    state.counters["rows_left"] = static_cast<double>(found.size());
}

BENCHMARK_CAPTURE(BM_SearchKeystroke, chinese, "下午开会")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, number, "+86 139-0000-0420")->DenseRange(1, 17)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, latin, "meeting 9999")->DenseRange(1, 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, name, "张 42")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, emoji, "🍜 周末")->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
