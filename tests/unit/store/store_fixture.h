#pragma once
// A table on db1.mdb in a temp folder, with store failures and program ends
// recorded instead of shown or obeyed.
#include "core/store/db_options.h"
#include "core/store/db_table.h"
#include "core/store/store_error.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace nb::test {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetStoreFailureHandler([this](const StoreError& e) { failures.push_back(e); });
        contacts = CDbTable(dir.Path(), "Contacts");
    }
    void TearDown() override {
        SetStoreFailureHandler(nullptr);
        SetBusyTimeoutMs(kDefaultBusyTimeoutMs);
    }

    std::string DbPath() const { return dir.File(kDatabaseFileName); }

    // Runs SQL on a connection of the test's own, outside the code under test.
    void Raw(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string text = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << text;
    }

    // The single text answer of a query on the test's own connection.
    std::string RawText(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            out.clear();
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (!out.empty()) out += ",";
                const unsigned char* t = sqlite3_column_text(st, 0);
                out += t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    static ContactRecord Contact(std::string first, std::string mobile, std::string work = "",
                                 std::string home = "") {
        ContactRecord r;
        r.FirstName = std::move(first);
        r.MobilePhone = std::move(mobile);
        r.WorkPhone = std::move(work);
        r.HomePhone = std::move(home);
        return r;
    }

    std::string Add(const ContactRecord& r) {
        std::string key;
        EXPECT_EQ(contacts.AddRecord(r, key), 1);
        return key;
    }

    TempDir dir;
    CDbTable contacts;
    std::vector<StoreError> failures;
};

} // namespace nb::test
