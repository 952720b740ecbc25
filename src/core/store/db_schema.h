#pragma once
// The layout of "db1.mdb": table and column names, and how a missing or new
// file gets its tables. Table names in statements only ever come from here.
#include "core/store/db_table.h"

#include <array>
#include <string_view>

struct sqlite3;

namespace nb {

inline constexpr int kSchemaVersion = 2;  // 2: sms_quarantine, unread marks, search index

inline constexpr std::array<std::string_view, 6> kContactTables = {
    "Contacts", "sms_send", "sms_get", "phone_call", "phone_recept_yes", "phone_recept_no"};

inline constexpr std::string_view kNetTimeTable = "net_time_record";

struct ContactColumn {
    std::string_view name;
    std::string ContactRecord::*field;
};

// All 16 columns in the order of ContactRecord's fields; the key first.
inline constexpr std::array<ContactColumn, 16> kContactColumns = {{
    {"ContactId", &ContactRecord::ContactId},
    {"FirstName", &ContactRecord::FirstName},
    {"LastName", &ContactRecord::LastName},
    {"Notes", &ContactRecord::Notes},
    {"PostalCode", &ContactRecord::PostalCode},
    {"CompanyName", &ContactRecord::CompanyName},
    {"WorkPhone", &ContactRecord::WorkPhone},
    {"MobilePhone", &ContactRecord::MobilePhone},
    {"FaxNumber", &ContactRecord::FaxNumber},
    {"EmailAddress", &ContactRecord::EmailAddress},
    {"HomePhone", &ContactRecord::HomePhone},
    {"BusinessCountry", &ContactRecord::BusinessCountry},
    {"BusinessState", &ContactRecord::BusinessState},
    {"BusinessCity", &ContactRecord::BusinessCity},
    {"BusinessStreet", &ContactRecord::BusinessStreet},
    {"SmsTime", &ContactRecord::SmsTime},
}};

// The 15 columns a caller writes, in the order a row is filled; the store
// assigns the key.
inline constexpr std::array<ContactColumn, 15> kWrittenColumns = {{
    {"FirstName", &ContactRecord::FirstName},
    {"LastName", &ContactRecord::LastName},
    {"CompanyName", &ContactRecord::CompanyName},
    {"BusinessStreet", &ContactRecord::BusinessStreet},
    {"BusinessCity", &ContactRecord::BusinessCity},
    {"BusinessState", &ContactRecord::BusinessState},
    {"PostalCode", &ContactRecord::PostalCode},
    {"BusinessCountry", &ContactRecord::BusinessCountry},
    {"FaxNumber", &ContactRecord::FaxNumber},
    {"WorkPhone", &ContactRecord::WorkPhone},
    {"HomePhone", &ContactRecord::HomePhone},
    {"MobilePhone", &ContactRecord::MobilePhone},
    {"EmailAddress", &ContactRecord::EmailAddress},
    {"SmsTime", &ContactRecord::SmsTime},
    {"Notes", &ContactRecord::Notes},
}};

// The table's own name from the fixed list, or an empty view when the name
// is not one of the six.
std::string_view KnownContactTable(std::string_view name);

// Creates every missing table and index, brings a file of an older version
// to the current one in place, and records the version, in one transaction:
// a step cut short leaves the file as it was. Throws StoreError.
void CreateSchema(sqlite3* db);

} // namespace nb
