#include "core/store/unread_marks.h"

#include "core/store/db_connection.h"
#include "core/store/db_statement.h"
#include "core/store/schema_step.h"

namespace nb {

int UnreadCount(const std::string& path) {
    return WithDatabase(path, OnStoreFailure::Return, [](DbConnection& db) {
        DbStatement st(db.Handle(), "SELECT count(*) FROM " + std::string(kUnreadTable));
        return st.Step() ? static_cast<int>(st.Integer(0)) : 0;
    });
}

std::vector<long long> UnreadKeys(const std::string& path) {
    std::vector<long long> keys;
    if (WithDatabase(path, OnStoreFailure::Return, [&](DbConnection& db) {
            DbStatement st(db.Handle(), "SELECT ContactId FROM " + std::string(kUnreadTable) + " ORDER BY ContactId");
            while (st.Step()) keys.push_back(st.Integer(0));
            return 1;
        }) != 1)
        keys.clear();
    return keys;
}

int MarkRead(const std::string& path, const std::vector<long long>& keys) {
    if (keys.empty()) return 1;
    return WithDatabase(path, OnStoreFailure::Return, [&](DbConnection& db) {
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
        return 1;
    });
}

int MarkShown(const std::string& path, const std::string& number, const std::string& text) {
    return WithDatabase(path, OnStoreFailure::Return, [&](DbConnection& db) {
        const std::string unread(kUnreadTable);
        DbStatement st(db.Handle(), "DELETE FROM " + unread + " WHERE ContactId = (SELECT u.ContactId FROM " + unread +
                                        " u JOIN sms_get g ON g.ContactId = u.ContactId WHERE g.MobilePhone = ?1 AND"
                                        " g.Notes = ?2 ORDER BY u.ContactId DESC LIMIT 1)");
        st.Bind(1, number);
        st.Bind(2, text);
        st.Step();
        return 1;
    });
}

} // namespace nb
