#pragma once
// Access to the six contact-shaped tables of "db1.mdb". Every operation opens
// its own connection and closes it before returning; nothing is cached.
// Each comes in two forms: one giving back a Result with the store's failure
// (Add, Find, ...), and the integer form the windows and the hub use, made
// from it by StoreCode: 1 success, -1 nothing found or failure, -2 no
// statement could be made, a store failure reported through
// ReportStoreFailure (store_error.h).
#include "core/platform/result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nb {

// One row: the 16 columns as text, key first. A fresh record is all empty.
struct ContactRecord {
    std::string ContactId;
    std::string FirstName;
    std::string LastName;
    std::string Notes;
    std::string PostalCode;
    std::string CompanyName;
    std::string WorkPhone;
    std::string MobilePhone;
    std::string FaxNumber;
    std::string EmailAddress;
    std::string HomePhone;
    std::string BusinessCountry;
    std::string BusinessState;
    std::string BusinessCity;
    std::string BusinessStreet;
    std::string SmsTime;

    bool operator==(const ContactRecord&) const = default;
};

inline constexpr const char* kDatabaseFileName = "db1.mdb";

class CDbTable {
public:
    CDbTable() = default;
    CDbTable(std::string directory, std::string tableName);
    virtual ~CDbTable();

    int SetDirectory(const std::string& directory);
    int SetFileName(const std::string& fileName);
    // Only the six contact-shaped tables are accepted; any other name returns
    // 0 and leaves the object without a table, so every operation gives -1.
    int SetTableName(const std::string& tableName);

    int AddRecord(const ContactRecord& record, std::string& newKey);
    int FindByNumber(const std::string& number, ContactRecord& record);
    // AddRecord unless a row with the same MobilePhone, SmsTime and Notes is
    // stored already: 1 appended, 0 there already, else as AddRecord.
    int AddRecordOnce(const ContactRecord& record, std::string& newKey);
    // FindByNumber for a caller that holds something the store has yet to
    // keep: a failing store is not shown; it finds nothing (-1).
    int LookUpNumber(const std::string& number, ContactRecord& record);
    int GetRecord(const std::string& key, ContactRecord& record);
    int UpdateRecord(const ContactRecord& record);
    int DeleteRecord(const std::string& key);
    // Rows in the order they were appended; count is 0 unless the result is 1.
    int LoadAll(std::vector<ContactRecord>& rows, int& count);
    // The rows of LoadAll, with its results, handed over one at a time in one
    // record reused from row to row, for callers that keep only some fields;
    // a visitor may move the fields out. `expect` hears the number of rows
    // before the first is visited. On any result but 1 what was visited
    // must be thrown away.
    int VisitAll(const std::function<void(std::size_t rows)>& expect,
                 const std::function<void(ContactRecord&)>& visit);
    int DeleteAll();

    // The forms with the store's failure: nothing is reported. A refused
    // table name gives a failure without text.
    Result<std::string> Add(const ContactRecord& record);  // the new key
    struct Once {
        std::string key;  // of the row appended, or of the same row stored already
        bool appended = false;
    };
    Result<Once> AddOnce(const ContactRecord& record);
    Result<std::optional<ContactRecord>> Find(const std::string& number);
    Result<std::optional<ContactRecord>> Get(const std::string& key);
    Result<bool> Update(const ContactRecord& record);  // false: no such row
    Result<bool> Delete(const std::string& key);       // false: no such row
    Result<std::size_t> Visit(const std::function<void(std::size_t rows)>& expect,
                              const std::function<void(ContactRecord&)>& visit);  // the rows visited
    Result<bool> Clear();

    const std::string& Directory() const { return directory_; }
    const std::string& TableName() const { return table_; }
    std::string FilePath() const;

private:
    Result<Once> add(const ContactRecord& record, bool once);

    std::string directory_;
    std::string fileName_ = kDatabaseFileName;
    std::string table_;
};

// The process-wide table objects.
extern CDbTable ContactsTable;
extern CDbTable SmsSendTable;
extern CDbTable SmsGetTable;
extern CDbTable PhoneCallTable;
extern CDbTable PhoneReceptYesTable;
extern CDbTable PhoneReceptNoTable;

// Points the six process-wide objects at `directory` with their tables.
void SetUpProcessTables(const std::string& directory);

// The name a history row stores for a phone-book entry: last name, a blank,
// first name.
std::string ContactName(const ContactRecord& contact);

} // namespace nb
