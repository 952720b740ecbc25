#pragma once
// The texts the phone book and the history lists show for a stored record.
#include "core/store/db_table.h"
#include "core/store/list_reader.h"

#include <string>
#include <vector>

namespace nb {

// A loaded list joins country, province, city and street with one blank
// each; a row just added or edited shows province and city run together,
// until the next load.
enum class AddressForm { Loaded, Edited };

std::string AddressCell(const ContactRecord& record, AddressForm form);

inline constexpr int kPhoneBookColumns = 8;

// Surname, given name, mobile, home, e-mail, work, address, postal code.
std::vector<std::string> ContactCells(const ContactRecord& record, AddressForm form);
std::vector<std::string> LoadedContactCells(const ContactRecord& record);
std::vector<std::string> EditedContactCells(const ContactRecord& record);

// The cells of the call lists: number, name, time, the call's length; and
// of the message lists: number, name, text, time.
std::vector<std::string> CallRowCells(const ContactRecord& record);
std::vector<std::string> SmsRowCells(const ContactRecord& record);

// What the lists read of each record: only the columns their cells show.
ListShape PhoneBookShape();
ListShape HistoryShape(CellsOf cells);

// A history row's name: surname and given name with nothing between them.
std::string ShownName(const ContactRecord& record);

} // namespace nb
