/*
 * Builds a throwaway phone store in a new temporary folder and removes it when the object goes.
 * The constructor makes the folder, points the process's tables at it, lets a load through
 * ContactsTable create the database, and then writes generated rows over a separate SQLite
 * connection. That order matters: the load must reach this folder, and the inserts need tables
 * that exist.
 */
#include "filled_store.h"

#include "core/store/db_table.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace nb::bench {

FilledStore::FilledStore(int contacts, int messages) {
    std::string pattern = (std::filesystem::temp_directory_path() / "nb3150-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    MakeCurrent();
    std::vector<ContactRecord> none;
    int count = 0;
    ContactsTable.LoadAll(none, count);  // creates the file and its tables
    Fill("Contacts", contacts);
    Fill("sms_get", messages);
}

FilledStore::~FilledStore() { std::filesystem::remove_all(dir_); }

void FilledStore::MakeCurrent() const { SetUpProcessTables(dir_); }

void FilledStore::Fill(const char* table, int rows) const {
    sqlite3* db = nullptr;
    sqlite3_open((dir_ + "/db1.mdb").c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("INSERT INTO ") + table +
                            " (LastName, FirstName, MobilePhone, HomePhone, WorkPhone, EmailAddress,"
                            " BusinessCountry, BusinessState, BusinessCity, BusinessStreet, PostalCode,"
                            " Notes, SmsTime) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    static const char* const surnames[] = {"张", "李", "王", "Smith", "欧阳", "zhao", "陈", "Lee"};
    for (int i = 0; i < rows; ++i) {
        // The rows in a shuffled order, so that a sort has work to do.
        const std::string n = std::to_string(static_cast<long long>(i) * 7919 % rows);
        const std::string texts[] = {surnames[i % 8], "名" + n, "139" + n, "010-" + n + "*1", "020" + n,
                                     "user" + n + "@example.cn", "中国", "省" + n, "市", "街道" + n + "号",
                                     n, "短信内容第" + n + "条", "2003-09-29,14:05"};
        // SQLite numbers parameters from 1. It must copy the texts, as the array ends with each
        // pass.
        for (int k = 0; k < 13; ++k) sqlite3_bind_text(st, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace nb::bench
