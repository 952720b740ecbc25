#include "core/store/unread_marks.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/schema_step.h"
#include "core/store/store_error.h"

namespace nb {

Result<int> CountUnread(const std::string& path) {
    return InDatabase(path, [](DbConnection& db) {
        DbStatement st(db.Handle(), "SELECT count(*) FROM " + std::string(kUnreadTable));
        return st.Step() ? static_cast<int>(st.Integer(0)) : 0;
    });
}

Result<std::vector<long long>> FindUnread(const std::string& path) {
    return InDatabase(path, [](DbConnection& db) {
        DbStatement st(db.Handle(), "SELECT ContactId FROM " + std::string(kUnreadTable) + " ORDER BY ContactId");
        std::vector<long long> keys;
        while (st.Step()) keys.push_back(st.Integer(0));
        return keys;
    });
}

Result<bool> ClearUnread(const std::string& path, const std::vector<long long>& keys) {
    if (keys.empty()) return true;
    return InDatabase(path, [&](DbConnection& db) {
        Execute(db.Handle(), "BEGIN IMMEDIATE");
        try {
            DbStatement st(db.Handle(), "DELETE FROM " + std::string(kUnreadTable) + " WHERE ContactId = ?1");
            for (long long key : keys) {
                const std::string text = std::to_string(key);
                st.Bind(1, text);
                st.Step();
                st.Reset();
            }
            Execute(db.Handle(), "COMMIT");
        } catch (...) {
            Execute(db.Handle(), "ROLLBACK", /*ignoreErrors=*/true);
            throw;
        }
        return true;
    });
}

Result<bool> ClearShown(const std::string& path, const std::string& number, const std::string& text) {
    return InDatabase(path, [&](DbConnection& db) {
        const std::string unread(kUnreadTable);
        DbStatement st(db.Handle(), "DELETE FROM " + unread + " WHERE ContactId = (SELECT u.ContactId FROM " + unread +
                                        " u JOIN sms_get g ON g.ContactId = u.ContactId WHERE g.MobilePhone = ?1 AND"
                                        " g.Notes = ?2 ORDER BY u.ContactId DESC LIMIT 1)");
        st.Bind(1, number);
        st.Bind(2, text);
        st.Step();
        return true;
    });
}

int UnreadCount(const std::string& path) {
    const Result<int> count = CountUnread(path);
    return StoreCode(count, count ? count.value() : 0);
}

std::vector<long long> UnreadKeys(const std::string& path) {
    Result<std::vector<long long>> keys = FindUnread(path);
    if (StoreCode(keys, 1) != 1) return {};
    return std::move(keys.value());
}

int MarkRead(const std::string& path, const std::vector<long long>& keys) {
    return StoreCode(ClearUnread(path, keys), 1);
}

int MarkShown(const std::string& path, const std::string& number, const std::string& text) {
    return StoreCode(ClearShown(path, number, text), 1);
}

} // namespace nb
