#pragma once
// The phone book as vCard (written as 3.0; read from 2.1, 3.0 and 4.0) and
// as CSV (UTF-8, RFC 4180, a header naming the fields). Reading never
// throws and never stops at a bad card or row: each is refused with its
// reason and its line, and the rest is read. A file that is no text at all,
// or too big, is refused whole.
#include "core/store/db_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nb {

inline constexpr std::size_t kMaxCardFileBytes = 16u << 20;

enum class CardRefusal {
    NoNameOrNumber,  // a card or row with nothing to keep
    CutShort,        // a card without END:VCARD, a quote never closed
    BadLine,         // a line that is no property, or outside any card
    WrongColumns,    // a CSV row of another width than the header
};

struct RefusedCard {
    int line = 0;  // 1-based, where it begins
    CardRefusal why = CardRefusal::BadLine;
};

enum class CardFileError {
    None,
    TooBig,     // over kMaxCardFileBytes
    Binary,     // NUL bytes: no text file
    NotUtf8,    // neither UTF-8 nor GBK
    NoHeader,   // CSV: no column the phone book knows
    Empty,
};

struct CardFile {
    CardFileError error = CardFileError::None;
    std::vector<ContactRecord> contacts;  // ContactId empty
    std::vector<RefusedCard> refused;
};

CardFile ReadVCards(std::string_view bytes);
CardFile ReadCsv(std::string_view bytes);
// vCard when the file looks like one, else CSV.
CardFile ReadContactFile(std::string_view bytes);

std::string WriteVCards(const std::vector<ContactRecord>& contacts);
std::string WriteCsv(const std::vector<ContactRecord>& contacts);
// The same a record at a time, for a book written as it is read.
void AppendVCard(std::string& out, const ContactRecord& contact);
std::string CsvHeading();
void AppendCsvRow(std::string& out, const ContactRecord& contact);

// What an import would do with the phone book `existing`: each read
// contact is new, or has a number of an existing entry (compared in
// NumberKey form).
struct ImportPlan {
    std::vector<ContactRecord> fresh;
    struct Match {
        ContactRecord read;
        ContactRecord existing;
    };
    std::vector<Match> matches;
};
ImportPlan PlanImport(const std::vector<ContactRecord>& existing, const std::vector<ContactRecord>& read);

// An existing entry with the empty fields filled from the read contact.
ContactRecord Merged(const ContactRecord& existing, const ContactRecord& read);

} // namespace nb
