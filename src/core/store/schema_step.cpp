/*
 * Composes the SQL script that adds the unread marks, the search index and the number indexes. For
 * each table in kContactTables it writes three triggers and one statement that indexes the rows
 * already there. Triggers and fill both take their expressions from columnsOf, so a row is indexed
 * alike whichever way it got in. A change to those expressions does not reach triggers that
 * already exist, because they are created with IF NOT EXISTS.
 */
#include "core/store/schema_step.h"

#include "core/store/db_schema.h"
#include "core/store/number_key.h"

namespace nb {
namespace {

// The three texts a row is found by: the name as one run without blanks
// (history rows store "surname given-name"), its numbers, its message text.
struct SearchColumns {
    std::string name;
    std::string number;
    std::string body;
};

// `row` is what the columns are qualified with: "new" inside a trigger, the table's own name in
// the fill.
SearchColumns columnsOf(std::string_view table, std::string_view row) {
    const std::string r(row);
    SearchColumns c;
    // In SQL, joining with NULL gives NULL, so without coalesce a missing first name would blank
    // out the last name too.
    c.name = "replace(coalesce(" + r + ".LastName,'')||coalesce(" + r + ".FirstName,''),' ','')";
    // Contacts has three numbers in one column. The blank between them keeps a query from matching
    // across two numbers, as a number key holds no blanks.
    if (table == "Contacts")
        c.number = NumberKeySql(r + ".MobilePhone") + "||' '||" + NumberKeySql(r + ".WorkPhone") + "||' '||" +
                   NumberKeySql(r + ".HomePhone");
    else
        c.number = NumberKeySql(r + ".MobilePhone");
    c.body = "coalesce(" + r + ".Notes,'')";
    return c;
}

std::string insertSearchRow(int slot, std::string_view table, std::string_view row) {
    const SearchColumns c = columnsOf(table, row);
    return "INSERT INTO " + std::string(kSearchTable) + "(rowid,name,number,body) VALUES (" + std::string(row) +
           ".ContactId*" + std::to_string(kSearchTableSlots) + "+" + std::to_string(slot) + "," + c.name + "," +
           c.number + "," + c.body + ");";
}

std::string deleteSearchRow(int slot, std::string_view row) {
    return "DELETE FROM " + std::string(kSearchTable) + " WHERE rowid=" + std::string(row) + ".ContactId*" +
           std::to_string(kSearchTableSlots) + "+" + std::to_string(slot) + ";";
}

} // namespace

std::string Version2Script() {
    const std::string unread(kUnreadTable);
    const std::string search(kSearchTable);
    // Messages already stored were shown when they were read.
    std::string sql = "CREATE TABLE IF NOT EXISTS " + unread + " (ContactId INTEGER PRIMARY KEY);";
    sql += "CREATE TRIGGER IF NOT EXISTS sms_get_unread AFTER INSERT ON sms_get BEGIN INSERT OR IGNORE INTO " +
           unread + " VALUES (new.ContactId); END;";
    sql += "CREATE TRIGGER IF NOT EXISTS sms_get_unread_gone AFTER DELETE ON sms_get BEGIN DELETE FROM " + unread +
           " WHERE ContactId=old.ContactId; END;";

    // Trigrams find any part of a name, number or text, Chinese and emoji
    // included; shorter queries are answered by a scan (search_query.cpp).
    sql += "CREATE VIRTUAL TABLE IF NOT EXISTS " + search +
           " USING fts5(name, number, body, tokenize='trigram');";
    // The fill below inserts each row again, and rowids left from an earlier run would collide
    // with it.
    sql += "DELETE FROM " + search + ";";
    // The slot goes into the stored rowids and the trigger texts: slot 2 and ContactId 5 give
    // 5*8+2 = 42. Reordering kContactTables would make existing index rows point to the wrong
    // tables.
    for (int slot = 0; slot < static_cast<int>(kContactTables.size()); ++slot) {
        const std::string table(kContactTables[static_cast<std::size_t>(slot)]);
        const std::string prefix = "CREATE TRIGGER IF NOT EXISTS " + table + "_search_";
        sql += prefix + "add AFTER INSERT ON " + table + " BEGIN " + insertSearchRow(slot, table, "new") + " END;";
        // The old entry is removed by the old ContactId, so an update that changes the key leaves
        // no stale entry behind.
        sql += prefix + "change AFTER UPDATE ON " + table + " BEGIN " + deleteSearchRow(slot, "old") +
               insertSearchRow(slot, table, "new") + " END;";
        sql += prefix + "gone AFTER DELETE ON " + table + " BEGIN " + deleteSearchRow(slot, "old") + " END;";
        const SearchColumns c = columnsOf(table, table);
        sql += "INSERT INTO " + search + "(rowid,name,number,body) SELECT ContactId*" +
               std::to_string(kSearchTableSlots) + "+" + std::to_string(slot) + "," + c.name + "," + c.number + "," +
               c.body + " FROM " + table + ";";
        // SQLite uses an index on an expression only for queries that contain the same expression,
        // so readers must build theirs with NumberKeySql too.
        if (table != "Contacts")
            sql += "CREATE INDEX IF NOT EXISTS " + table + "_number ON " + table + "(" +
                   NumberKeySql("MobilePhone") + ");";
    }
    return sql;
}

} // namespace nb
