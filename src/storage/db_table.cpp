/*
 * Holds the process-wide table objects and the file location and table name each one carries.
 * SetUpProcessTables gives the six globals their directory and names and belongs before their use.
 * The record operations here open no file and answer -1.
 */
#include "storage/db_table.h"

namespace nb {

CDbTable ContactsTable;
CDbTable SmsSendTable;
CDbTable SmsGetTable;
CDbTable PhoneCallTable;
CDbTable PhoneReceptYesTable;
CDbTable PhoneReceptNoTable;

CDbTable::CDbTable(std::string directory, std::string tableName) : directory_(std::move(directory)) {
    SetTableName(tableName);
}
CDbTable::~CDbTable() = default;

int CDbTable::SetDirectory(const std::string& directory) { directory_ = directory; return 1; }
int CDbTable::SetFileName(const std::string& fileName) { fileName_ = fileName; return 1; }
int CDbTable::SetTableName(const std::string& tableName) { table_ = tableName; return 1; }
// The separator is always added, so "d" and "f" give "d/f", while an empty directory gives "/f".
// The table name plays no part.
std::string CDbTable::FilePath() const { return directory_ + "/" + fileName_; }

int CDbTable::AddRecord(const ContactRecord&, std::string&) { return -1; }
int CDbTable::FindByNumber(const std::string&, ContactRecord&) { return -1; }
int CDbTable::GetRecord(const std::string&, ContactRecord&) { return -1; }
int CDbTable::UpdateRecord(const ContactRecord&) { return -1; }
int CDbTable::DeleteRecord(const std::string&) { return -1; }
// The count is cleared for the caller, but the vector keeps what it held.
int CDbTable::LoadAll(std::vector<ContactRecord>&, int& count) { count = 0; return -1; }
int CDbTable::DeleteAll() { return -1; }

// Each global is overwritten as a whole, so references to it stay valid but a file name set on it
// earlier is lost. The names are the same strings the history dialogs pass for their lists.
void SetUpProcessTables(const std::string& directory) {
    ContactsTable = CDbTable(directory, "Contacts");
    SmsSendTable = CDbTable(directory, "sms_send");
    SmsGetTable = CDbTable(directory, "sms_get");
    PhoneCallTable = CDbTable(directory, "phone_call");
    PhoneReceptYesTable = CDbTable(directory, "phone_recept_yes");
    PhoneReceptNoTable = CDbTable(directory, "phone_recept_no");
}

// The space goes in even when a part is empty, so two empty names give " ", not an empty string.
std::string ContactName(const ContactRecord& c) { return c.LastName + " " + c.FirstName; }

} // namespace nb
